#include "web/web_addresses.h"

#include "platform/ini_file.h"

namespace qrv {

namespace {

std::string HostSetting(const IniFile& settings, const char* key, const char* fallback) {
    std::string host = settings.ReadString(kWebSection, key, fallback);
    return host.empty() ? fallback : host;
}

}  // namespace

std::string UpdateServerHost(const IniFile& settings) {
    return HostSetting(settings, kUpdateServerKey, kDefaultUpdateServer);
}

std::string HomePageHost(const IniFile& settings) {
    return HostSetting(settings, kHomePageKey, kDefaultHomePage);
}

std::string UpdateAddress(const IniFile& settings) {
    return "http://" + UpdateServerHost(settings) + "/qrv/upd.txt";
}

std::string HomePageAddress(const IniFile& settings) {
    return "http://" + HomePageHost(settings) + "/";
}

std::string PluginsPageAddress(const IniFile& settings) {
    return "http://" + HomePageHost(settings) + "/forum/forumdisplay.php?f=38";
}

}  // namespace qrv
