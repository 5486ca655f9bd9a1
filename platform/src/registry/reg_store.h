// The registry's contents in memory and their text form, the registry export
// format: a header line, then one block per key ("[root\path]") with lines
// "name"=data.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <platform/types.h>

namespace platform::reg {

struct Value {
  std::u16string name;  // empty: the key's default value ("@")
  DWORD type = 0;
  std::vector<uint8_t> data;
};

struct Key {
  std::u16string path;  // root name and components joined by "\"
  std::vector<Value> values;
};

// Key and value names compare without regard to ASCII case.
bool same_name(std::u16string_view a, std::u16string_view b);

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

 private:
  Key* find_mutable(std::u16string_view path);
  std::vector<Key> keys_;
};

// Reads the text of a store (UTF-8, or UTF-16LE with its byte-order mark).
// Nothing when the text is not in the format; *error then says where.
std::optional<Store> parse_store(std::string_view text, std::string* error = nullptr);
// The text of a store, UTF-8, every value in a form that reads back byte for byte.
std::string format_store(const Store& store);

}  // namespace platform::reg
