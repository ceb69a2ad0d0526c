#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/http_client.h"
#include "support/http_test_server.h"
#include "support/run_command.h"
#include "web/update_check.h"

namespace qrv::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

TEST(CurlHttpGet, SendsTheUpdateHeadersAndReturnsTheBody) {
    HttpTestServer server({HttpTestServer::Ok("version:27\n")});
    const HttpResponse answer = CurlHttpGet(UpdateRequest(server.Url("/qrv/upd.txt")));
    ASSERT_TRUE(answer.ok) << answer.errorText;
    EXPECT_EQ(answer.body, "version:27\n");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_THAT(requests[0], StartsWith("GET /qrv/upd.txt HTTP/1.1\r\n"));
    EXPECT_THAT(requests[0], HasSubstr("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"));
    EXPECT_THAT(requests[0], HasSubstr("\r\nAccept: text/html, */*\r\n"));
    EXPECT_THAT(requests[0], HasSubstr("\r\nHost: " + server.Host() + "\r\n"));
}

TEST(CurlHttpGet, ErrorStatusFailsWithTheStatusLine) {
    const std::pair<int, std::string> statuses[] = {{404, "Not Found"}, {500, "Internal Server Error"}};
    for (const auto& [status, reason] : statuses) {
        HttpTestServer server({{HttpTestServer::Response(status, reason, "<html>gone</html>")}});
        const HttpResponse answer = CurlHttpGet(UpdateRequest(server.Url("/qrv/upd.txt")));
        EXPECT_FALSE(answer.ok);
        EXPECT_TRUE(answer.body.empty());
        EXPECT_EQ(answer.errorText, "HTTP/1.1 " + std::to_string(status) + " " + reason);
    }
}

TEST(CurlHttpGet, SilentServerEndsWithCurlsTimeOut) {
    HttpTestServer server({HttpTestServer::Silent()});
    HttpRequest request = UpdateRequest(server.Url("/qrv/upd.txt"));
    request.timeoutSeconds = 1;
    const HttpResponse answer = CurlHttpGet(request);
    EXPECT_FALSE(answer.ok);
    EXPECT_THAT(answer.errorText, HasSubstr("timed out"));
}

TEST(CurlHttpGet, HugeBodyIsCutAfterSixtyFourKibibytes) {
    const std::string firstLine = "version:27\n";
    HttpTestServer server({HttpTestServer::Ok(firstLine + std::string(10 << 20, 'x'))});
    const HttpResponse answer = CurlHttpGet(UpdateRequest(server.Url("/qrv/upd.txt")));
    ASSERT_TRUE(answer.ok) << answer.errorText;
    EXPECT_EQ(answer.body.size(), kMaxBodyBytes);
    EXPECT_THAT(answer.body, StartsWith(firstLine));
}

TEST(CurlHttpGet, RefusedConnectionGivesCurlsMessage) {
    std::string url;
    {
        HttpTestServer gone({HttpTestServer::Ok("")});
        url = gone.Url("/qrv/upd.txt");
    }
    const HttpResponse answer = CurlHttpGet(UpdateRequest(url));
    EXPECT_FALSE(answer.ok);
    EXPECT_THAT(answer.errorText, HasSubstr("onnect"));
}

TEST(CurlHttpGet, ProxyFromTheEnvironmentIsIgnored) {
    const char* names[] = {"http_proxy", "HTTP_PROXY", "ALL_PROXY", "all_proxy"};
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        setenv(name, "http://127.0.0.1:9", 1);
    }
    HttpTestServer server({HttpTestServer::Ok("direct")});
    const HttpResponse answer = CurlHttpGet(UpdateRequest(server.Url("/qrv/upd.txt")));
    for (size_t i = 0; i < std::size(names); ++i) {
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);
    }
    ASSERT_TRUE(answer.ok) << answer.errorText;
    EXPECT_EQ(answer.body, "direct");
}

TEST(CurlHttpGet, CookiesOfARedirectAreSentBack) {
    const std::string moved =
        HttpTestServer::Response(302, "Found", "", {"Location: /qrv/moved.txt", "Set-Cookie: visit=1"});
    HttpTestServer server({{moved}, HttpTestServer::Ok("version:27\n")});
    const HttpResponse answer = CurlHttpGet(UpdateRequest(server.Url("/qrv/upd.txt")));
    ASSERT_TRUE(answer.ok) << answer.errorText;
    EXPECT_EQ(answer.body, "version:27\n");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_THAT(requests[0], Not(HasSubstr("Cookie:")));
    EXPECT_THAT(requests[1], StartsWith("GET /qrv/moved.txt "));
    EXPECT_THAT(requests[1], HasSubstr("\r\nCookie: visit=1\r\n"));
}

TEST(CurlHttpGet, RedirectToAnotherSchemeIsRefused) {
    HttpTestServer server({{HttpTestServer::Response(302, "Found", "", {"Location: file:///etc/hostname"})}});
    const HttpResponse answer = CurlHttpGet(UpdateRequest(server.Url("/qrv/upd.txt")));
    EXPECT_FALSE(answer.ok);
    EXPECT_TRUE(answer.body.empty());
    EXPECT_FALSE(answer.errorText.empty());
}

TEST(CurlHttpGet, LibraryThatCannotBeLoadedFailsWithATextNamingIt) {
    HttpTestServer server({HttpTestServer::Ok("version:27\n")});
    for (const char* library : {"libcurl-missing.so.4", "libz.so.1" /* loads, but is not libcurl */}) {
        const HttpResponse answer = CurlHttpGet(UpdateRequest(server.Url("/qrv/upd.txt")), {.library = library});
        EXPECT_FALSE(answer.ok);
        EXPECT_TRUE(answer.body.empty());
        EXPECT_EQ(answer.errorText, std::string("Cannot start an HTTP request: ") + library + " cannot be loaded");
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST(CurlHttpGet, StopFlagEndsTheTransfer) {
    HttpTestServer server({HttpTestServer::Silent()});
    const std::atomic<bool> stop{true};
    const HttpResponse answer = CurlHttpGet(UpdateRequest(server.Url("/qrv/upd.txt")), {.stop = &stop});
    EXPECT_FALSE(answer.ok);
    EXPECT_FALSE(answer.errorText.empty());
}

// libcurl and the libraries it needs are loaded by the first request, never at start-up.
TEST(CurlHttpGet, NothingLinksLibcurl) {
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    const CommandResult needed = RunCommand("readelf -d '" + self.string() + "'");
    ASSERT_EQ(needed.exitCode, 0);
    EXPECT_THAT(needed.out, HasSubstr("(NEEDED)"));
    EXPECT_THAT(needed.out, Not(HasSubstr("libcurl")));
}

}  // namespace
}  // namespace qrv::test
