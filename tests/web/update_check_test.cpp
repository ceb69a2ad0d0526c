#include <gtest/gtest.h>

#include "web/update_check.h"

namespace qrv {
namespace {

TEST(UpdateFile, VersionRunsFromTheNinthCharacterToTheFirstLineFeed) {
    const struct {
        std::string body, version;
    } cases[] = {
        {"version:27\n", "27"},
        {"version:27\nversion:99\n", "27"},  // further lines are not read
        {"version:26\r\n", "26\r"},          // a carriage return belongs to the number
        {"version:\n", ""},                  // line feed at position 9
        {"short\n27\n", ""},                 // first line shorter than 9 characters
        {"version:27", ""},                  // no line feed at all
        {"", ""},
        {"\xD0\xB2\xD0\xB5\xD1\x80\xD1\x81\xD0\xB8\xD1\x8F::31\n", "31"},  // counted in characters, not bytes
    };
    for (const auto& c : cases) EXPECT_EQ(VersionFromUpdateFile(c.body), c.version) << c.body;
}

TEST(UpdateFile, NewerMeansGreaterByteByByteThan26) {
    const struct {
        std::string version;
        bool newer;
    } cases[] = {
        {"27", true}, {"26", false}, {"3", true},   {"100", false}, {"26\r", true},
        {"", false},  {"260", true}, {"25", false}, {"2", false},   {"\xC3\xA9", true},  // bytes above 0x7F are large
    };
    for (const auto& c : cases) EXPECT_EQ(IsNewerThanThisBuild(c.version), c.newer) << c.version;
}

TEST(UpdateFile, RequestCarriesTheHeadersTheServerKnows) {
    const HttpRequest request = UpdateRequest("http://h/qrv/upd.txt");
    EXPECT_EQ(request.url, "http://h/qrv/upd.txt");
    EXPECT_EQ(request.userAgent, "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(request.headers, std::vector<std::string>{"Accept: text/html, */*"});
    EXPECT_EQ(request.timeoutSeconds, 5);
}

}  // namespace
}  // namespace qrv
