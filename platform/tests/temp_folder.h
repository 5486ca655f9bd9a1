// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <platform/utf.h>

// The constructor makes a uniquely named directory and keeps its path; names given to the other
// members are appended to that path, and the destructor deletes the tree.
class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "platform-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    // mkdtemp has filled in the X's in place. Resolving symbolic links here lets paths from the
    // folder compare equal to ones the tested code has resolved.
    path_ = std::filesystem::canonical(tmpl).string();
  }
  ~TempFolder() {
    // With an error code a failed removal is ignored; an exception leaving the destructor would
    // end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  // The UTF-16 path of a name inside the folder.
  std::u16string operator/(const std::string& name) const { return platform::to_utf16(path_ + "/" + name); }
  std::u16string wide() const { return platform::to_utf16(path_); }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    // A file that cannot be opened reads as an empty string; exists tells the two apart.
    std::ifstream in(path_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(path_ + "/" + name); }
  // Counts direct children only, not what lies in subfolders.
  size_t entries() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(path_), {}));
  }

 private:
  std::string path_;
};
