#include <gtest/gtest.h>
#include <platform/registry.h>

#include <platform/utf.h>

#include <random>
#include <string>

using namespace std::literals;

#include "registry/reg_store.h"

using platform::reg::format_store;
using platform::reg::parse_store;
using platform::reg::Store;

namespace {
std::vector<uint8_t> bytes(std::initializer_list<int> b) { return std::vector<uint8_t>(b.begin(), b.end()); }
const std::u16string kKey = u"HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Slideshow";
}  // namespace

TEST(RegistryText, ReadsAHandEditedFileAsWritten) {
  const std::string text =
      "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
      "\r\n"
      "; settings of the slideshow\r\n"
      "[HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Slideshow]\r\n"
      "\"interval\"=dword:0000000a\r\n"
      "\"barvaPozadi\" = dword:ff\r\n"
      "\"slozka\"=\"C:\\\\Obr\xC3\xA1zky \\\"nov\xC3\xA9\\\"\"\r\n"
      "\"raw\"=hex(1):35,00,\\\r\n"
      "  00,00\r\n"
      "\"bin\"=hex:\r\n"
      "\"multi\"=hex(7):61,00,00,00,00,00\r\n"
      "@=\"default\"\r\n"
      "\"gone\"=dword:1\r\n"
      "\"gone\"=-\r\n"
      "\r\n"
      "[HKEY_CLASSES_ROOT\\jpegfile\\Shellex]\r\n"
      "[-HKEY_CLASSES_ROOT\\jpegfile]\r\n"
      "[HKEY_CURRENT_USER\\software\\VARNETA\\Demo\\Slideshow]\r\n"
      "\"interval\"=dword:0000000b\r\n";
  std::string error;
  auto store = parse_store(text, &error);
  ASSERT_TRUE(store) << error;

  struct Expect {
    std::u16string name;
    DWORD type;
    std::vector<uint8_t> data;
  } expected[] = {
      {u"interval", REG_DWORD, bytes({0x0b, 0, 0, 0})},  // the later block of the same key wins
      {u"barvaPozadi", REG_DWORD, bytes({0xff, 0, 0, 0})},
      {u"slozka", REG_SZ, {}},
      {u"raw", REG_SZ, bytes({0x35, 0, 0, 0})},
      {u"bin", REG_BINARY, {}},
      {u"multi", REG_MULTI_SZ, bytes({0x61, 0, 0, 0, 0, 0})},
      {u"", REG_SZ, bytes({'d', 0, 'e', 0, 'f', 0, 'a', 0, 'u', 0, 'l', 0, 't', 0, 0, 0})},
  };
  std::u16string folder = u"C:\\Obrázky \"nové\"";
  for (char16_t c : folder) {
    expected[2].data.push_back(uint8_t(c));
    expected[2].data.push_back(uint8_t(c >> 8));
  }
  expected[2].data.insert(expected[2].data.end(), {0, 0});

  ASSERT_NE(store->find(kKey), nullptr);
  EXPECT_EQ(store->find(kKey)->values.size(), std::size(expected));
  for (auto& e : expected) {
    const auto* v = store->value(kKey, e.name);
    ASSERT_NE(v, nullptr) << platform::to_utf8(e.name);
    EXPECT_EQ(v->type, e.type);
    EXPECT_EQ(v->data, e.data) << platform::to_utf8(e.name);
  }
  EXPECT_EQ(store->value(kKey, u"gone"), nullptr);
  EXPECT_FALSE(store->exists(u"HKEY_CLASSES_ROOT\\jpegfile"));
  EXPECT_TRUE(store->exists(u"HKEY_CURRENT_USER\\Software\\Varneta"));  // implied by the key below it
  EXPECT_FALSE(store->exists(u"HKEY_CURRENT_USER\\Software\\Varn"));
}

TEST(RegistryText, UTF16FileWithByteOrderMark) {
  std::u16string wide = u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"n\"=\"ž\"\r\n";
  std::string raw = "\xFF\xFE";
  for (char16_t c : wide) raw += char(c & 0xFF), raw += char(c >> 8);
  auto store = parse_store(raw);
  ASSERT_TRUE(store);
  ASSERT_NE(store->value(u"HKEY_CURRENT_USER\\A", u"n"), nullptr);
  EXPECT_EQ(store->value(u"HKEY_CURRENT_USER\\A", u"n")->data, bytes({0x7e, 0x01, 0, 0}));
}

TEST(RegistryText, WritesEveryValueSoThatItReadsBack) {
  Store store;
  store.create(u"HKEY_CURRENT_USER\\Empty");
  store.set_value(kKey, {u"interval", REG_DWORD, bytes({10, 0, 0, 0})});
  store.set_value(kKey, {u"short dword", REG_DWORD, bytes({1, 2})});
  store.set_value(kKey, {u"five", REG_SZ, bytes({0x35, 0, 0, 0})});
  store.set_value(kKey, {u"no terminator", REG_SZ, bytes({0x35, 0})});
  store.set_value(kKey, {u"odd \"name\" \\ here", 0x12345, bytes({1, 2, 3})});
  store.set_value(kKey, {u"", REG_BINARY, {}});
  std::vector<uint8_t> big(300);
  for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
  store.set_value(kKey, {u"big", REG_BINARY, big});

  const std::string text = format_store(store);
  EXPECT_EQ(text.substr(0, text.find('\n')), "Windows Registry Editor Version 5.00");
  EXPECT_NE(text.find("\n[HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Slideshow]\n"), std::string::npos);
  EXPECT_NE(text.find("\n\"interval\"=dword:0000000a\n"), std::string::npos);
  EXPECT_NE(text.find("\n\"five\"=hex(1):35,00,00,00\n"), std::string::npos);
  EXPECT_NE(text.find("\n\"no terminator\"=hex(1):35,00\n"), std::string::npos);
  EXPECT_NE(text.find("\n\"short dword\"=hex(4):01,02\n"), std::string::npos);
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 80u) << "long lines are continued";

  auto back = parse_store(text);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->keys().size(), store.keys().size());
  for (size_t k = 0; k < store.keys().size(); ++k) {
    const auto& a = store.keys()[k];
    const auto& b = back->keys()[k];
    EXPECT_EQ(a.path, b.path);
    ASSERT_EQ(a.values.size(), b.values.size());
    for (size_t i = 0; i < a.values.size(); ++i) {
      EXPECT_EQ(a.values[i].name, b.values[i].name);
      EXPECT_EQ(a.values[i].type, b.values[i].type);
      EXPECT_EQ(a.values[i].data, b.values[i].data);
    }
  }
}

TEST(RegistryText, RejectsWhatIsNotTheFormat) {
  const std::string cases[] = {
      "; a comment is no header\n"s,
      "REGEDIT4\n"s,
      "\x89PNG\r\n\x1a\n\0\0\0"s,
      "Windows Registry Editor Version 5.00\n\"a\"=dword:1\n"s,        // value outside a key
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A\n"s,  // key line does not close
      "Windows Registry Editor Version 5.00\n[]\n"s,
      "Windows Registry Editor Version 5.00\n[A]\n\"a=dword:1\n"s,
      "Windows Registry Editor Version 5.00\n[A]\n\"a\"=dword:123456789\n"s,
      "Windows Registry Editor Version 5.00\n[A]\n\"a\"=dword:xyz\n"s,
      "Windows Registry Editor Version 5.00\n[A]\n\"a\"=hex:1,2,zz\n"s,
      "Windows Registry Editor Version 5.00\n[A]\n\"a\"=hex:123\n"s,
      "Windows Registry Editor Version 5.00\n[A]\n\"a\"=hex(:00\n"s,
      "Windows Registry Editor Version 5.00\n[A]\n\"a\"=\"open\n"s,
      "Windows Registry Editor Version 5.00\n[A]\n\"a\"=\"x\" tail\n"s,
      "Windows Registry Editor Version 5.00\n[A]\nbare words\n"s,
      "Windows Registry Editor Version 5.00\n[A]\n\"a\"=qword:1\n"s,
  };
  for (const std::string& c : cases) EXPECT_FALSE(parse_store(c)) << c;
  // An empty file is an empty store.
  for (const std::string& blank : {""s, "\r\n\n  \n"s}) {
    auto store = parse_store(blank);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->keys().empty());
  }
}

TEST(RegistryText, DamagedTextNeverCrashes) {
  Store store;
  store.set_value(kKey, {u"interval", REG_DWORD, bytes({10, 0, 0, 0})});
  store.set_value(kKey, {u"slozka", REG_SZ, bytes({0x43, 0, 0x3a, 0, 0, 0})});
  store.set_value(u"HKEY_CLASSES_ROOT\\x", {u"", REG_BINARY, std::vector<uint8_t>(100, 0xab)});
  const std::string good = format_store(store);
  std::mt19937 rng(1234);
  const char alphabet[] = "[]\\\"=:,@-;\n\r\t hex()dword0aF\xC3\xFF";
  int parsed = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string t = good;
    int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits && !t.empty(); ++e) {
      size_t at = rng() % t.size();
      switch (rng() % 3) {
        case 0: t[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
        case 1: t.erase(at, 1 + rng() % 8); break;
        default: t.resize(at); break;
      }
    }
    auto result = parse_store(t);
    if (result) {
      ++parsed;
      EXPECT_TRUE(parse_store(format_store(*result)));  // whatever reads, writes back readable
    }
  }
  EXPECT_GT(parsed, 0);
}
