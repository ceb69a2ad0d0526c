#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

namespace qrv::test {

// Root writes anywhere: for its lifetime the test drops that right (its effective user becomes "nobody"), so that a
// read-only folder is read-only for it too.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() : wasRoot_(::geteuid() == 0) {
        if (wasRoot_) {
            EXPECT_EQ(::seteuid(65534), 0);
        }
    }
    ~AsOrdinaryUser() {
        if (wasRoot_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    bool wasRoot_;
};

}  // namespace qrv::test
