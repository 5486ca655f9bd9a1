// The registry's contents in memory and their text form, the registry export
// format: a header line, then one block per key ("[root\path]") with lines
// "name"=data.
//
// A Document is the file as the user left it: every line keeps its text, lines
// nobody can read included, and a change rewrites only the lines of what it
// changes. Its Store is what those lines mean once all are read in order.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <platform/types.h>

namespace platform::reg {

inline constexpr size_t kNoLine = size_t(-1);

// Key and value names compare without regard to ASCII case.
bool same_name(std::u16string_view a, std::u16string_view b);

struct FoldHash {
  using is_transparent = void;
  size_t operator()(std::u16string_view s) const;
};
struct FoldEqual {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const { return same_name(a, b); }
};
template <typename T>
using NameMap = std::unordered_map<std::u16string, T, FoldHash, FoldEqual>;

struct Value {
  std::u16string name;  // empty: the key's default value ("@")
  DWORD type = 0;
  std::vector<uint8_t> data;
  size_t line = kNoLine;  // the document line that gave it its data
};

struct Key {
  std::u16string path;  // root name and components joined by "\"
  std::vector<Value> values;  // in the order first written
  NameMap<size_t> index;      // value name -> position in values
  size_t block_end = kNoLine;  // the last line of its last block: new values go after it

  const Value* value(std::u16string_view name) const;
  void set_value(Value v);
  bool delete_value(std::u16string_view name);
};

class Store {
 public:
  // Keys in the order they were first written; a key exists when it was
  // written itself or some key below it was.
  const std::vector<Key>& keys() const { return keys_; }
  bool exists(std::u16string_view path) const;
  const Key* find(std::u16string_view path) const;
  Key& create(std::u16string_view path);
  const Value* value(std::u16string_view path, std::u16string_view name) const;
  void set_value(std::u16string_view path, Value v);
  bool delete_value(std::u16string_view path, std::u16string_view name);
  // Removes the key and every key below it.
  void delete_tree(std::u16string_view path);
  // The names of the keys right below `path`, written or implied, in the
  // order of their names without regard to case.
  std::vector<std::u16string> subkeys(std::u16string_view path) const;
  // Line numbers from `from` on move by `delta` (lines were inserted).
  void shift_lines(size_t from, size_t delta);

 private:
  Key* find_mutable(std::u16string_view path);
  void reindex();
  std::vector<Key> keys_;
  NameMap<size_t> index_;  // path -> position in keys_
  NameMap<size_t> below_;  // path -> number of written keys below it
};

class Document {
 public:
  // Nothing when `raw` is not text (UTF-8, or UTF-16LE with its byte-order
  // mark); every text reads, line by line, as far as it can.
  static std::optional<Document> parse(std::string_view raw);

  const Store& store() const { return store_; }
  // The first line (from 1) whose meaning could not be read, 0 when none.
  size_t first_unread_line() const { return first_unread_; }

  // Each returns whether the text changed.
  bool create(std::u16string_view path);
  bool set_value(std::u16string_view path, Value v);
  bool delete_value(std::u16string_view path, std::u16string_view name);
  bool delete_tree(std::u16string_view path);

  // The file's bytes, in the encoding it was read in.
  std::string text() const;

 private:
  void replay();
  size_t append_block(std::u16string_view path);
  void end_line(size_t i);

  std::string bom_;          // as the UTF-8 file began
  bool utf16_ = false;       // written back as UTF-16LE with its mark
  std::string eol_ = "\n";   // of new lines: the file's own
  std::vector<std::string> lines_;  // logical lines with their line ends
  Store store_;
  size_t first_unread_ = 0;
};

}  // namespace platform::reg
