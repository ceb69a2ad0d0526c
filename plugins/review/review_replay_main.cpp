/*
 * Entry point of qrv_review_replay: reads the log on standard input and picks the run from its
 * arguments.
 */
#include <iostream>
#include <string_view>

#include "review_replay.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    if (argc == 1) return qrv::review::RunReviewReplay(std::cin, std::cout, std::cerr);
    if (argc == 2 && std::string_view(argv[1]) == "--fit")
        return qrv::review::RunReviewFit(std::cin, std::cout, std::cerr);
    // Any other arguments get the usage and status 2, kept apart from the runs' 0 and 1.
    std::cerr << "usage: qrv_review_replay [--fit] < LOG\n"
                 "  replays the review log (card, reviewed_at, grade separated by tabs) and writes each review's "
                 "stability, difficulty, interval and due time;\n"
                 "  with --fit, writes the 21 weights fitted to its answers on one line\n";
    return 2;
}
