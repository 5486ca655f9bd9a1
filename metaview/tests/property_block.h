// Builds a property block as the decoder hands it over: the item array, then
// the value bytes the items point into, in one buffer.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include <platform/gdiplus_types.h>

class PropertyBlock {
 public:
  // `length` other than -1 overrides the stored length (a lie about the bytes).
  PropertyBlock& add(PROPID id, WORD type, std::vector<uint8_t> bytes, int64_t length = -1) {
    entries_.push_back({id, type, std::move(bytes), length});
    return *this;
  }
  PropertyBlock& add_short(PROPID id, uint16_t v) { return add(id, PropertyTagTypeShort, {uint8_t(v), uint8_t(v >> 8)}); }
  PropertyBlock& add_long(PROPID id, uint32_t v) { return add(id, PropertyTagTypeLong, le32(v)); }
  PropertyBlock& add_rational(PROPID id, int32_t n, int32_t d) {
    auto b = le32(uint32_t(n));
    auto b2 = le32(uint32_t(d));
    b.insert(b.end(), b2.begin(), b2.end());
    return add(id, PropertyTagTypeSRational, b);
  }
  PropertyBlock& add_text(PROPID id, const char* text) {
    std::vector<uint8_t> b(text, text + strlen(text) + 1);
    return add(id, PropertyTagTypeASCII, b);
  }

  // Lays the block out; the pointers stay valid until the next build.
  const PropertyItem* build() {
    size_t head = entries_.size() * sizeof(PropertyItem);
    size_t total = head;
    for (auto& e : entries_) total += e.bytes.size();
    buffer_.assign(total / 8 + 1, 0);
    size_ = UINT(total);
    auto* base = reinterpret_cast<uint8_t*>(buffer_.data());
    size_t at = head;
    for (size_t i = 0; i < entries_.size(); ++i) {
      PropertyItem item{entries_[i].id, ULONG(entries_[i].length >= 0 ? entries_[i].length : entries_[i].bytes.size()),
                        entries_[i].type, entries_[i].bytes.empty() ? nullptr : base + at};
      if (!entries_[i].bytes.empty()) memcpy(base + at, entries_[i].bytes.data(), entries_[i].bytes.size());
      at += entries_[i].bytes.size();
      memcpy(base + i * sizeof(PropertyItem), &item, sizeof item);
    }
    return reinterpret_cast<const PropertyItem*>(base);
  }
  UINT count() const { return UINT(entries_.size()); }
  UINT size() const { return size_; }

  static std::vector<uint8_t> le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

 private:
  struct Entry {
    PROPID id;
    WORD type;
    std::vector<uint8_t> bytes;
    int64_t length;
  };
  std::vector<Entry> entries_;
  std::vector<uint64_t> buffer_;  // 8-byte aligned, as the item array needs
  UINT size_ = 0;
};
