// Known folders on the XDG user folders.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <platform/shell.h>
#include <platform/utf.h>

namespace platform {

// Reads lines such as XDG_MUSIC_DIR="$HOME/Music"; with home "/home/u" that gives "/home/u/Music".
// The result is empty when no line holds a usable value for the key.
std::string xdg_user_dir(const std::string& text, const std::string& key, const std::string& home) {
  std::istringstream lines(text);
  std::string line, found;
  while (std::getline(lines, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    // This compares only the beginning of the name; the test for '=' after it rejects longer names
    // that start with the same key.
    if (line.compare(start, key.size(), key) != 0) continue;
    size_t eq = line.find_first_not_of(" \t", start + key.size());
    if (eq == std::string::npos || line[eq] != '=') continue;
    size_t open = line.find('"', eq);
    size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos) continue;
    std::string value = line.substr(open + 1, close - open - 1);
    if (value.rfind("$HOME", 0) == 0)
      value = home + value.substr(5);
    else if (value.empty() || value[0] != '/')
      continue;  // only absolute paths and $HOME-relative ones are valid
    found = value;  // the last assignment wins
  }
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  // Trailing slashes are gone by now, so "$HOME/" yields the home folder itself, while a lone "/"
  // is kept.
  return found;
}

}  // namespace platform

namespace {

// An empty HOME counts as unset; the password database comes next and the root folder last.
std::string home_dir() {
  if (const char* h = getenv("HOME"); h && *h) return h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}

// A variable that is unset, empty or relative gives the fallback.
std::string env_dir(const char* name, const std::string& fallback) {
  const char* v = getenv(name);
  return v && v[0] == '/' ? std::string(v) : fallback;
}

// A user folder from user-dirs.dirs, or its usual place under the home.
std::string user_dir(const char* key, const char* usual) {
  std::string home = home_dir();
  // The file is read again on each call, so edits to it take effect without a restart.
  std::ifstream file(env_dir("XDG_CONFIG_HOME", home + "/.config") + "/user-dirs.dirs");
  if (file) {
    std::stringstream text;
    text << file.rdbuf();
    std::string dir = platform::xdg_user_dir(text.str(), key, home);
    if (!dir.empty()) return dir;
  }
  // Reached when the file cannot be opened or has no usable entry for the key.
  return usual ? home + "/" + usual : home;
}

// For an unknown number *out stays as it was. The folder is only named here, not checked for
// existence.
bool folder_of(int csidl, std::string* out) {
  std::string home = home_dir();
  switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: *out = user_dir("XDG_DESKTOP_DIR", "Desktop"); return true;
    case CSIDL_PERSONAL: *out = user_dir("XDG_DOCUMENTS_DIR", "Documents"); return true;
    case CSIDL_MYMUSIC: *out = user_dir("XDG_MUSIC_DIR", "Music"); return true;
    case CSIDL_MYVIDEO: *out = user_dir("XDG_VIDEOS_DIR", "Videos"); return true;
    case CSIDL_MYPICTURES: *out = user_dir("XDG_PICTURES_DIR", "Pictures"); return true;
    case CSIDL_APPDATA: *out = env_dir("XDG_CONFIG_HOME", home + "/.config"); return true;
    case CSIDL_LOCAL_APPDATA: *out = env_dir("XDG_DATA_HOME", home + "/.local/share"); return true;
    case CSIDL_PROFILE: *out = home; return true;
    default: return false;
  }
}

// mkdir -p
bool make_folders(const std::string& path) {
  // Starting at 1 skips the leading slash. "/a/b" makes "/a" at the second slash and "/a/b" at the
  // end of the text, so parents come before children.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    std::string part = path.substr(0, i);
    // An existing path is no error, since the upper parts normally exist. Any other error stops
    // the loop, and folders made so far remain.
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR path) {
  if (!path) return E_INVALIDARG;
  // Cleared first so that the failures below leave an empty string in the buffer.
  path[0] = 0;
  std::string folder;
  // The mask strips the flag bits, which are tested separately on the next line.
  if (!folder_of(csidl & 0xFF, &folder)) return E_INVALIDARG;
  if ((csidl & CSIDL_FLAG_CREATE) && !make_folders(folder)) return E_FAIL;
  std::u16string wide = platform::to_utf16(folder);
  // The caller's buffer must hold MAX_PATH units, so the text may have at most MAX_PATH - 1 and
  // its zero.
  if (wide.size() >= MAX_PATH) return E_FAIL;
  std::memcpy(path, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
  return S_OK;
}
