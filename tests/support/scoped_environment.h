#pragma once
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace qrv::test {

// Sets an environment variable (QRV_CLOCK, TZ, ...) for one test and puts the old value back; a new TZ is
// taken in at once.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        Set(value);
    }
    ~ScopedEnvironment() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
        tzset();
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const std::string& value) {
        setenv(name_, value.c_str(), 1);
        tzset();
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace qrv::test
