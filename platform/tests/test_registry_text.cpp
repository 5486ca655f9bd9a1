/*
 * Checks that a registry kept as text can be read, edited and written back with its untouched
 * bytes left as they were. Document::parse fills a store of keys and values; the tests look values
 * up there, change the document through calls such as set_value and delete_tree, and compare
 * text() with the expected bytes. Edited text is often parsed again, because a line can look right
 * and still be overruled by a later block or a deletion line. Helpers build values as raw
 * little-endian bytes, the form the store returns.
 */
#include <gtest/gtest.h>
#include <platform/registry.h>

#include <platform/utf.h>

#include <random>
#include <string>

using namespace std::literals;

#include "registry/reg_store.h"

using platform::reg::Document;
using platform::reg::Value;

namespace {
std::vector<uint8_t> bytes(std::initializer_list<int> b) { return std::vector<uint8_t>(b.begin(), b.end()); }
// Encodes text as REG_SZ data: two bytes for each UTF-16 unit, low byte first, then a two-byte
// zero terminator. u"5" becomes 35 00 00 00.
std::vector<uint8_t> text_bytes(std::u16string_view s) {
  std::vector<uint8_t> out;
  for (char16_t c : s) out.push_back(uint8_t(c)), out.push_back(uint8_t(c >> 8));
  out.insert(out.end(), {0, 0});
  return out;
}
// Carries only the low 16 bits of n, since the two upper bytes are fixed at zero, so it suits
// values from 0 to 65535. 10 gives 0A 00 00 00.
Value dword(const char16_t* name, int n) { return {name, REG_DWORD, bytes({n & 0xFF, n >> 8 & 0xFF, 0, 0})}; }
Value sz(const char16_t* name, std::u16string_view s) { return {name, REG_SZ, text_bytes(s)}; }

const std::u16string kKey = u"HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Slideshow";
const std::u16string kOther = u"HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Screensaver";

Document parsed(std::string_view text) {
  auto doc = Document::parse(text);
  EXPECT_TRUE(doc) << text;
  return doc ? std::move(*doc) : *Document::parse("");
}
}  // namespace

TEST(RegistryText, ReadsAHandEditedFileAsWritten) {
  // Mixes spellings a person might type, such as a short dword, spaces around the equals sign, hex
  // data continued on a second line and deletions of a value and a key. The slideshow's key
  // returns at the end in other letter case, so its second "interval" must land in the same key.
  const std::string text =
      "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n"
      "\r\n"
      "; settings of the slideshow\r\n"
      "[HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Slideshow]\r\n"
      "\"interval\"=dword:0000000a\r\n"
      "\"barvaPozadi\" = dword:ff ; blue\r\n"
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
  Document doc = parsed(text);
  // Zero means that no line was left unread; otherwise this is a line number counted from 1.
  EXPECT_EQ(doc.first_unread_line(), 0u);
  EXPECT_EQ(doc.text(), text);
  const auto& store = doc.store();

  struct Expect {
    std::u16string name;
    DWORD type;
    std::vector<uint8_t> data;
  } expected[] = {
      {u"interval", REG_DWORD, bytes({0x0b, 0, 0, 0})},  // the later block of the same key wins
      {u"barvaPozadi", REG_DWORD, bytes({0xff, 0, 0, 0})},
      {u"slozka", REG_SZ, text_bytes(u"C:\\Obrázky \"nové\"")},
      {u"raw", REG_SZ, bytes({0x35, 0, 0, 0})},
      {u"bin", REG_BINARY, {}},
      {u"multi", REG_MULTI_SZ, bytes({0x61, 0, 0, 0, 0, 0})},
      {u"", REG_SZ, text_bytes(u"default")},
  };
  ASSERT_NE(store.find(kKey), nullptr);
  // Seven values: the repeated "interval" counts once and "gone" not at all. A doubled or leftover
  // entry fails here even if the lookups below would miss it.
  EXPECT_EQ(store.find(kKey)->values.size(), std::size(expected));
  for (auto& e : expected) {
    const auto* v = store.value(kKey, e.name);
    ASSERT_NE(v, nullptr) << platform::to_utf8(e.name);
    EXPECT_EQ(v->type, e.type);
    EXPECT_EQ(v->data, e.data) << platform::to_utf8(e.name);
  }
  EXPECT_EQ(store.value(kKey, u"gone"), nullptr);
  // jpegfile exists only through the Shellex block, so the deletion line must take that subkey
  // too, or it would still imply its parent.
  EXPECT_FALSE(store.exists(u"HKEY_CLASSES_ROOT\\jpegfile"));
  EXPECT_TRUE(store.exists(u"HKEY_CURRENT_USER\\Software\\Varneta"));  // implied by the key below it
  EXPECT_FALSE(store.exists(u"HKEY_CURRENT_USER\\Software\\Varn"));
}

TEST(RegistryText, UTF16FileWithByteOrderMarkStaysUTF16) {
  auto utf16 = [](std::u16string_view wide) {
    std::string raw = "\xFF\xFE";
    for (char16_t c : wide) raw += char(c & 0xFF), raw += char(c >> 8);
    return raw;
  };
  const std::string raw = utf16(u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"n\"=\"ž\"\r\n");
  Document doc = parsed(raw);
  ASSERT_NE(doc.store().value(u"HKEY_CURRENT_USER\\A", u"n"), nullptr);
  EXPECT_EQ(doc.store().value(u"HKEY_CURRENT_USER\\A", u"n")->data, bytes({0x7e, 0x01, 0, 0}));
  EXPECT_EQ(doc.text(), raw);
  // The added line must take over both the encoding and the CRLF ends of the file; eight-bit text
  // here would spoil the UTF-16 around it.
  EXPECT_TRUE(doc.set_value(u"HKEY_CURRENT_USER\\A", dword(u"d", 1)));
  EXPECT_EQ(doc.text(), utf16(u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"n\"=\"ž\"\r\n"
                              u"\"d\"=dword:00000001\r\n"));
}

TEST(RegistryText, WritesEveryValueSoThatItReadsBack) {
  Document doc = parsed("");
  // A key without values needs a block of its own in the text, or it would be lost on reading
  // back; the count of two keys below depends on it.
  doc.create(u"HKEY_CURRENT_USER\\Empty");
  // 300 bytes need 899 characters as comma-separated hex, which forces continuation lines. Because
  // 7 is odd, i * 7 modulo 256 passes through all 256 byte values.
  std::vector<uint8_t> big(300);
  for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
  // Quoted text and dword: fit only some data. A two-byte REG_DWORD, or a string with no
  // terminator, inner zeros, a line break or a lone surrogate, has to be written as hex with its
  // type number to keep the exact bytes.
  const Value values[] = {
      dword(u"interval", 10),
      {u"short dword", REG_DWORD, bytes({1, 2})},
      sz(u"five", u"5"),
      sz(u"folder", u"/home/uživatel/Obrázky \"nové\" \\"),
      {u"no terminator", REG_SZ, bytes({0x35, 0})},
      {u"inner zero", REG_SZ, bytes({0x35, 0, 0, 0, 0x35, 0, 0, 0})},
      sz(u"two lines", u"a\nb"),
      {u"lone surrogate", REG_SZ, bytes({0x00, 0xD8, 0, 0})},
      {u"expand", REG_EXPAND_SZ, text_bytes(u"%HOME%")},
      {u"odd \"name\" \\ here", 0x12345, bytes({1, 2, 3})},
      {u"", REG_BINARY, {}},
      {u"big", REG_BINARY, big},
  };
  for (const Value& v : values) EXPECT_TRUE(doc.set_value(kKey, v));

  const std::string text = doc.text();
  EXPECT_EQ(text.substr(0, text.find('\n')), "Windows Registry Editor Version 5.00");
  const char* lines[] = {
      "\n[HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Slideshow]\n",
      "\n\"interval\"=dword:0000000a\n",
      "\n\"short dword\"=hex(4):01,02\n",
      "\n\"five\"=\"5\"\n",
      "\n\"folder\"=\"/home/uživatel/Obrázky \\\"nové\\\" \\\\\"\n",
      "\n\"no terminator\"=hex(1):35,00\n",
      "\n\"inner zero\"=hex(1):35,00,00,00,35,00,00,00\n",
      "\n\"two lines\"=hex(1):61,00,0a,00,62,00,00,00\n",
      "\n\"lone surrogate\"=hex(1):00,d8,00,00\n",
      "\n\"expand\"=hex(2):25,00",
  };
  for (const char* line : lines) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 80u) << "long lines are continued";

  Document back = parsed(text);
  EXPECT_EQ(back.first_unread_line(), 0u);
  EXPECT_EQ(back.text(), text);
  // Slideshow and Empty: keys() leaves out parents such as Software that are only implied by a
  // longer path.
  ASSERT_EQ(back.store().keys().size(), 2u);
  for (const Value& v : values) {
    const Value* got = back.store().value(kKey, v.name);
    ASSERT_NE(got, nullptr) << platform::to_utf8(v.name);
    EXPECT_EQ(got->type, v.type) << platform::to_utf8(v.name);
    EXPECT_EQ(got->data, v.data) << platform::to_utf8(v.name);
  }
}

// Lines nobody can read stay where they are, and what follows them is read
// when it can be.
TEST(RegistryText, UnreadableLinesAreKeptInPlace) {
  struct Case {
    const char* line;
    bool value_after_read;  // "b" after the line belongs to the slideshow's key
  } cases[] = {
      {"\"a\"=dword:123456789", true},
      {"\"a\"=dword:xyz", true},
      {"\"a\"=hex:1,2,zz", true},
      {"\"a\"=hex:123", true},
      {"\"a\"=hex(:00", true},
      {"\"a\"=\"open", true},
      {"\"a\"=\"x\" tail", true},
      {"\"a=dword:1", true},
      {"\"a\"=qword:1", true},
      {"bare words", true},
      {"\"a\"=hex:01,\\", false},  // goes on over the line after it
      {"[HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Slideshow", false},  // whose key is this?
      {"[]", false},
  };
  for (const Case& c : cases) {
    const std::string before =
        "Windows Registry Editor Version 5.00\n\n"
        "[HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Slideshow]\n"
        "\"interval\"=dword:00000007\n";
    const std::string after = "\"b\"=dword:00000002\n\n[" + platform::to_utf8(kOther) + "]\n\"x\"=dword:00000001\n";
    const std::string text = before + c.line + "\n" + after;
    Document doc = parsed(text);
    EXPECT_EQ(doc.first_unread_line(), 5u) << c.line;
    EXPECT_EQ(doc.text(), text) << c.line;
    EXPECT_EQ(doc.store().value(kKey, u"a"), nullptr) << c.line;
    EXPECT_EQ(doc.store().value(kKey, u"b") != nullptr, c.value_after_read) << c.line;
    EXPECT_NE(doc.store().value(kOther, u"x"), nullptr) << c.line;

    // A write changes its own line and adds the new one after the last line
    // the key's block could read.
    ASSERT_TRUE(doc.set_value(kKey, dword(u"interval", 9)));
    ASSERT_TRUE(doc.set_value(kKey, dword(u"new", 1)));
    std::string expected = text;
    expected.replace(expected.find("dword:00000007"), 14, "dword:00000009");
    // The offsets step past a whole line: 19 is the length of the "b" line with its line feed, 26
    // that of the "interval" line. When "b" was not read, the new value goes before the bad line,
    // since beyond it a continuation or an unclear header would swallow the value.
    const size_t at = c.value_after_read ? expected.find("\"b\"=dword:00000002\n") + 19 : expected.find("\"interval\"=dword:00000009\n") + 26;
    expected.insert(at, "\"new\"=dword:00000001\n");
    EXPECT_EQ(doc.text(), expected) << c.line;
    EXPECT_EQ(parsed(doc.text()).store().value(kKey, u"new")->data, bytes({1, 0, 0, 0}));
  }
}

TEST(RegistryText, OnlyTheLinesOfChangedValuesChange) {
  const std::string text =
      "REGEDIT4\r\n"
      "\r\n"
      "; mine\r\n"
      "[HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Screensaver]\r\n"
      "\"slozka\"=\"/home/u/Obr\xC3\xA1zky\"\r\n"
      "\"interval\"=dword:5   ; short form\r\n"
      "\"barvaPozadi\"=dword:00ff0000\r\n"
      "\"dup\"=dword:1\r\n"
      "\r\n"
      "; another program\r\n"
      "[HKEY_CLASSES_ROOT\\jpegfile\\shellex\\ContextMenuHandlers\\Slides]\r\n"
      "@=\"{12345678-1234-1234-1234-123456789abc}\"\r\n"
      "[HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Screensaver]\r\n"
      "\"dup\"=dword:2";  // no line end at the end
  Document doc = parsed(text);
  // The same data again: nothing to write, not even the short form.
  EXPECT_FALSE(doc.set_value(kOther, sz(u"slozka", u"/home/u/Obrázky")));
  EXPECT_FALSE(doc.set_value(kOther, dword(u"INTERVAL", 5)));
  EXPECT_FALSE(doc.create(kOther));
  EXPECT_EQ(doc.text(), text);

  // A changed value keeps its comment and its line's end.
  EXPECT_TRUE(doc.set_value(kOther, dword(u"interval", 12)));
  EXPECT_TRUE(doc.set_value(kOther, sz(u"slozka", u"/tmp")));
  EXPECT_TRUE(doc.set_value(kOther, dword(u"more", 3)));  // into the key's last block
  EXPECT_TRUE(doc.set_value(kKey, dword(u"interval", 4)));  // a block of its own
  std::string expected = text;
  const std::string folder_line = "\"slozka\"=\"/home/u/Obr\xC3\xA1zky\"";
  expected.replace(expected.find(folder_line), folder_line.size(), "\"slozka\"=\"/tmp\"");
  expected.replace(expected.find("dword:5   ;"), 7, "dword:0000000c");
  // The last line had no end, so it first gets the file's CRLF, and only then follows the new
  // value. A new block is set apart by a blank line.
  expected +=
      "\r\n\"more\"=dword:00000003\r\n"
      "\r\n[HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Slideshow]\r\n\"interval\"=dword:00000004\r\n";
  EXPECT_EQ(doc.text(), expected);

  // A deleted value goes from every block of its key, so none comes back.
  EXPECT_TRUE(doc.delete_value(kOther, u"dup"));
  EXPECT_EQ(doc.store().value(kOther, u"dup"), nullptr);
  // Removing just the later line would bring back the 1 from the first block on the next reading,
  // which the store in memory would not show.
  EXPECT_EQ(parsed(doc.text()).store().value(kOther, u"dup"), nullptr);
  EXPECT_EQ(doc.text().find("dup"), std::string::npos);

  // A deleted key takes its blocks; the comments stay, and so does the key
  // above it.
  EXPECT_TRUE(doc.delete_tree(u"HKEY_CLASSES_ROOT\\jpegfile\\shellex"));
  const std::string left = doc.text();
  EXPECT_EQ(left.find("shellex"), std::string::npos) << left;
  EXPECT_EQ(left.find("{1234"), std::string::npos) << left;
  EXPECT_NE(left.find("; another program\r\n"), std::string::npos) << left;
  EXPECT_NE(left.find("\"more\"=dword:00000003"), std::string::npos) << left;
  // jpegfile had no block of its own and existed only through its subkey, so it needs this new
  // header to outlive the deletion.
  EXPECT_NE(left.find("\r\n[HKEY_CLASSES_ROOT\\jpegfile]\r\n"), std::string::npos) << left;
  Document back = parsed(left);
  EXPECT_FALSE(back.store().exists(u"HKEY_CLASSES_ROOT\\jpegfile\\shellex"));
  EXPECT_TRUE(back.store().exists(u"HKEY_CLASSES_ROOT\\jpegfile"));
}

TEST(RegistryText, AKeyDeletedInTheFileIsWrittenAfresh) {
  const std::string text =
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_CURRENT_USER\\A\\B]\n\"x\"=dword:00000001\n\n"
      "[-HKEY_CURRENT_USER\\A]\n";
  Document doc = parsed(text);
  EXPECT_FALSE(doc.store().exists(u"HKEY_CURRENT_USER\\A\\B"));
  ASSERT_TRUE(doc.set_value(u"HKEY_CURRENT_USER\\A\\B", dword(u"x", 2)));
  // The new value needs a block after the deletion line. Put into the old block, where "x" still
  // stands, it would be wiped out at the next reading.
  EXPECT_EQ(doc.text(), text + "\n[HKEY_CURRENT_USER\\A\\B]\n\"x\"=dword:00000002\n");
  EXPECT_EQ(parsed(doc.text()).store().value(u"HKEY_CURRENT_USER\\A\\B", u"x")->data, bytes({2, 0, 0, 0}));
}

TEST(RegistryText, WhatIsNotTextIsNoDocument) {
  // The s suffix keeps the full length of literals that contain zero bytes. These inputs are
  // refused as a whole, unlike single unreadable lines, which are kept.
  const std::string cases[] = {
      "\x89PNG\r\n\x1a\n\0\0\xff"s,
      "Windows Registry Editor Version 5.00\n; Obr\xE1zky\n"s,  // Latin-1, not UTF-8
      "Windows Registry Editor Version 5.00\n\0\n"s,
      "\xC0\xAF"s,                 // an overlong "/"
      "\xED\xA0\x80"s,             // a surrogate in UTF-8
      "\xFF\xFE\x41\x00\x42"s,     // UTF-16 with an odd byte
      "\xFF\xFE\x00\xD8\x41\x00"s, // UTF-16 with a lone surrogate
  };
  for (const std::string& c : cases) EXPECT_FALSE(Document::parse(c)) << c;
  // An empty file is an empty store.
  for (const std::string& blank : {""s, "\r\n\n  \n"s}) {
    Document doc = parsed(blank);
    EXPECT_TRUE(doc.store().keys().empty());
    EXPECT_EQ(doc.text(), blank);
  }
}

TEST(RegistryText, DamagedTextNeverCrashesAndComesBackAsItWas) {
  Document doc = parsed("");
  doc.set_value(kKey, dword(u"interval", 10));
  doc.set_value(kKey, sz(u"slozka", u"C:"));
  doc.set_value(u"HKEY_CLASSES_ROOT\\x", {u"", REG_BINARY, std::vector<uint8_t>(100, 0xab)});
  const std::string good = doc.text();
  // The fixed seed makes a failing round repeatable.
  std::mt19937 rng(1234);
  // Characters that mean something to the parser, all of them ASCII like the starting text. The
  // damage can therefore break the syntax but not the encoding, and parse() must succeed in every
  // round.
  const char alphabet[] = "[]\\\"=:,@-;\n\r\t hex()dword0aF";
  for (int round = 0; round < 3000; ++round) {
    std::string t = good;
    int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits && !t.empty(); ++e) {
      size_t at = rng() % t.size();
      switch (rng() % 3) {
        // sizeof counts the closing zero, which must not be picked: a zero byte makes the text no
        // document.
        case 0: t[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
        case 1: t.erase(at, 1 + rng() % 8); break;
        default: t.resize(at); break;
      }
    }
    auto damaged = Document::parse(t);
    ASSERT_TRUE(damaged) << t;
    ASSERT_EQ(damaged->text(), t);
    // Whatever it holds, a write reads back and leaves the rest readable as before.
    damaged->set_value(kKey, dword(u"interval", 77));
    damaged->set_value(kKey, sz(u"slozka", u"D:"));
    // The damage may have left broken headers, open continuations or even a deletion of the key;
    // the values just written must still win when the text is read again.
    auto again = Document::parse(damaged->text());
    ASSERT_TRUE(again);
    ASSERT_NE(again->store().value(kKey, u"interval"), nullptr) << damaged->text();
    EXPECT_EQ(again->store().value(kKey, u"interval")->data, bytes({77, 0, 0, 0})) << damaged->text();
    EXPECT_EQ(again->store().value(kKey, u"slozka")->data, text_bytes(u"D:")) << damaged->text();
  }
}
