/*
 * Derived<N> holds a value and its N partial derivatives. Each operator computes the value in
 * doubles and the slopes by the chain rule, through Combine for two operands or Scale for one.
 * Conversion from double gives a constant with no slope, and Variable seeds a slope of 1 at one
 * index. Comparison reads only the value, so a branch taken in a formula carries the slope of the
 * side it chose.
 */
#pragma once

// A number that carries its derivatives by N variables along through arithmetic (forward-mode automatic
// differentiation): the fit runs the model's own formulas on it and reads the gradient off the loss.

#include <array>
#include <cmath>

namespace qrv::review {

template <int N>
struct Derived {
    double value = 0;
    std::array<double, N> slope{};  // d value / d variable, for each variable

    Derived() = default;
    // Implicit, so model code written for a Real can build one from a double; operators are still
    // written out for a mixed double, because template deduction makes no such conversion.
    Derived(double constant) : value(constant) {}  // NOLINT: a constant, with no slope

    static Derived Variable(double value, int index) {
        Derived x(value);
        x.slope[index] = 1;
        return x;
    }
};

namespace derived_detail {

// value and slope = a * a.slope + b * b.slope: the chain rule's one step.
template <int N>
Derived<N> Combine(double value, double a, const Derived<N>& x, double b, const Derived<N>& y) {
    Derived<N> r(value);
    // Example: for y = 3x at x = 2, x + y gives value 8 and slope 1 × 1 + 1 × 3 = 4.
    for (int i = 0; i < N; ++i) r.slope[i] = a * x.slope[i] + b * y.slope[i];
    return r;
}

template <int N>
Derived<N> Scale(double value, double a, const Derived<N>& x) {
    Derived<N> r(value);
    for (int i = 0; i < N; ++i) r.slope[i] = a * x.slope[i];
    return r;
}

}  // namespace derived_detail

template <int N>
Derived<N> operator-(const Derived<N>& x) {
    return derived_detail::Scale(-x.value, -1, x);
}

template <int N>
Derived<N> operator+(const Derived<N>& x, const Derived<N>& y) {
    return derived_detail::Combine(x.value + y.value, 1, x, 1, y);
}
template <int N>
Derived<N> operator+(const Derived<N>& x, double c) {
    // Adding a constant shifts the value and leaves the slopes as they were.
    Derived<N> r = x;
    r.value += c;
    return r;
}
template <int N>
Derived<N> operator+(double c, const Derived<N>& x) {
    return x + c;
}

template <int N>
Derived<N> operator-(const Derived<N>& x, const Derived<N>& y) {
    return derived_detail::Combine(x.value - y.value, 1, x, -1, y);
}
template <int N>
Derived<N> operator-(const Derived<N>& x, double c) {
    return x + -c;
}
template <int N>
Derived<N> operator-(double c, const Derived<N>& x) {
    return derived_detail::Scale(c - x.value, -1, x);
}

template <int N>
Derived<N> operator*(const Derived<N>& x, const Derived<N>& y) {
    // The product rule. Example: x × x at x = 2 has value 4 and slope 2 + 2 = 4.
    return derived_detail::Combine(x.value * y.value, y.value, x, x.value, y);
}
template <int N>
Derived<N> operator*(const Derived<N>& x, double c) {
    return derived_detail::Scale(x.value * c, c, x);
}
template <int N>
Derived<N> operator*(double c, const Derived<N>& x) {
    return x * c;
}

template <int N>
Derived<N> operator/(const Derived<N>& x, const Derived<N>& y) {
    const double q = x.value / y.value;
    // The quotient rule written with q: d(x/y) = dx / y - (q / y) dy. Example: 6 / y at y = 2 has
    // value 3 and slope -3 / 2.
    return derived_detail::Combine(q, 1 / y.value, x, -q / y.value, y);
}
template <int N>
Derived<N> operator/(const Derived<N>& x, double c) {
    return derived_detail::Scale(x.value / c, 1 / c, x);
}

template <int N>
bool operator<(const Derived<N>& x, const Derived<N>& y) {
    // Only < is defined, and it ignores the slopes.
    return x.value < y.value;
}

template <int N>
Derived<N> exp(const Derived<N>& x) {
    const double e = std::exp(x.value);
    return derived_detail::Scale(e, e, x);
}

template <int N>
Derived<N> log(const Derived<N>& x) {
    // The slope 1 / x makes sense only for a positive value.
    return derived_detail::Scale(std::log(x.value), 1 / x.value, x);
}

// For a positive base.
template <int N>
Derived<N> pow(const Derived<N>& base, const Derived<N>& exponent) {
    const double p = std::pow(base.value, exponent.value);
    // Example: base 2 to exponent 3 gives p = 8, base slope 3 × 8 / 2 = 12 and exponent slope 8 ln
    // 2 ≈ 5.55; dividing by the base needs it nonzero.
    return derived_detail::Combine(p, exponent.value * p / base.value, base, p * std::log(base.value), exponent);
}
template <int N>
Derived<N> pow(const Derived<N>& base, double exponent) {
    const double p = std::pow(base.value, exponent);
    return derived_detail::Scale(p, exponent * p / base.value, base);
}

}  // namespace qrv::review
