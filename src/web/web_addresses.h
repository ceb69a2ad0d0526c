#pragma once
#include <string>

namespace qrv {

class IniFile;

// Hosts of the maker's site, compiled in; section "Web" of settings.ini may name others (only read, never
// written). A host may carry a port, as in "127.0.0.1:8080". An empty value keeps the default.
inline constexpr const char* kWebSection = "Web";
inline constexpr const char* kUpdateServerKey = "Update server";
inline constexpr const char* kHomePageKey = "Home page";
inline constexpr const char* kDefaultUpdateServer = "quorvel.example.org";
inline constexpr const char* kDefaultHomePage = "quorvel.example.org";

std::string UpdateServerHost(const IniFile& settings);
std::string HomePageHost(const IniFile& settings);

// "http://<update server>/qrv/upd.txt"
std::string UpdateAddress(const IniFile& settings);
// "http://<home page>/", also the caption of the About page's link
std::string HomePageAddress(const IniFile& settings);
// "http://<home page>/forum/forumdisplay.php?f=38"
std::string PluginsPageAddress(const IniFile& settings);

}  // namespace qrv
