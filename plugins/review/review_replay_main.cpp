#include <iostream>

#include "review_replay.h"

int main() {
    std::ios::sync_with_stdio(false);
    return qrv::review::RunReviewReplay(std::cin, std::cout, std::cerr);
}
