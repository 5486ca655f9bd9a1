// Message texts of the system error codes the layer sets, and the local heap
// that FormatMessageW hands its allocated texts out of.
#include <cstdlib>
#include <cstring>
#include <string>

#include <platform/strings.h>

namespace {

struct MessageText {
  DWORD code;
  const char16_t* text;
};

// A code that has no entry here makes FormatMessageW fail with ERROR_MR_MID_NOT_FOUND.
const MessageText kMessages[] = {
    {ERROR_SUCCESS, u"Operace byla úspěšně dokončena."},
    {ERROR_FILE_NOT_FOUND, u"Systém nemůže nalézt uvedený soubor."},
    {ERROR_PATH_NOT_FOUND, u"Systém nemůže nalézt uvedenou cestu."},
    {ERROR_ACCESS_DENIED, u"Přístup byl odepřen."},
    {ERROR_INVALID_HANDLE, u"Neplatný popisovač."},
    {ERROR_NOT_ENOUGH_MEMORY, u"Pro zpracování tohoto příkazu není dostatek paměti."},
    {ERROR_INVALID_DATA, u"Data jsou neplatná."},
    {ERROR_OUTOFMEMORY, u"Pro dokončení této operace není dostatek paměti."},
    {ERROR_NO_MORE_FILES, u"Nejsou k dispozici žádné další soubory."},
    {ERROR_WRITE_FAULT, u"Systém nemůže zapisovat do určeného zařízení."},
    {ERROR_READ_FAULT, u"Systém nemůže číst z určeného zařízení."},
    {ERROR_GEN_FAILURE, u"Zařízení připojené k systému nefunguje."},
    {ERROR_SHARING_VIOLATION, u"Proces nemá přístup k souboru, protože jej používá jiný proces."},
    {ERROR_FILE_EXISTS, u"Soubor existuje."},
    {ERROR_INVALID_PARAMETER, u"Parametr není správný."},
    {ERROR_INSUFFICIENT_BUFFER, u"Datová oblast předaná systémovému volání je příliš malá."},
    {ERROR_INVALID_NAME, u"Syntaxe názvu souboru, adresáře nebo jmenovky svazku není správná."},
    {ERROR_MOD_NOT_FOUND, u"Uvedený modul nebyl nalezen."},
    {ERROR_ALREADY_EXISTS, u"Nelze vytvořit soubor, který již existuje."},
    {ERROR_MORE_DATA, u"Je k dispozici více dat."},
    {ERROR_NO_MORE_ITEMS, u"Nejsou k dispozici žádná další data."},
    {ERROR_INVALID_WINDOW_HANDLE, u"Neplatný popisovač okna."},
    {ERROR_INVALID_MENU_HANDLE, u"Neplatný popisovač nabídky."},
    {ERROR_CANNOT_FIND_WND_CLASS, u"Nelze nalézt třídu okna."},
    {ERROR_CLASS_ALREADY_EXISTS, u"Třída již existuje."},
    {ERROR_CLASS_DOES_NOT_EXIST, u"Třída neexistuje."},
    {ERROR_BADKEY, u"Konfigurační klíč registru je neplatný."},
    {ERROR_CANTOPEN, u"Konfigurační klíč registru nelze otevřít."},
    {ERROR_CANTREAD, u"Konfigurační klíč registru nelze číst."},
    {ERROR_CANTWRITE, u"Konfigurační klíč registru nelze zapsat."},
    {ERROR_RESOURCE_DATA_NOT_FOUND, u"V souboru bitové kopie nelze nalézt datový oddíl prostředků."},
    {ERROR_RESOURCE_TYPE_NOT_FOUND, u"V souboru bitové kopie nelze nalézt zadaný typ prostředku."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, u"V souboru bitové kopie nelze nalézt zadaný název prostředku."},
};

// Returns static text that must not be freed, or null for an unknown code.
const char16_t* find_text(DWORD code) {
  for (const MessageText& m : kMessages)
    if (m.code == code) return m.text;
  return nullptr;
}

}  // namespace

// Serves only system messages; source, language and inserts are ignored. Returns the length
// without the closing zero, or 0 with the last error set.
DWORD FormatMessageW(DWORD flags, LPCVOID, DWORD message_id, DWORD, LPWSTR buffer, DWORD size,
                     va_list*) {
  // The lookup comes before the buffer test, so an unknown code is reported even when the buffer
  // is null too.
  const char16_t* found = (flags & FORMAT_MESSAGE_FROM_SYSTEM) ? find_text(message_id) : nullptr;
  if (!found) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  // System texts end with a line break, as the programs that show them expect.
  std::u16string text = std::u16string(found) + u"\r\n";
  // Null is refused in both modes, since with FORMAT_MESSAGE_ALLOCATE_BUFFER this argument is the
  // address of the pointer to fill.
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    DWORD chars = static_cast<DWORD>(text.size()) + 1;
    // In this mode size is the least number of units to allocate, not a limit.
    if (chars < size) chars = size;
    // LPTR zeroes the block, so any room beyond the text reads as zeros. The caller gives the
    // block back with LocalFree.
    auto* mem = static_cast<WCHAR*>(LocalAlloc(LPTR, chars * sizeof(WCHAR)));
    if (!mem) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    std::memcpy(mem, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    *reinterpret_cast<WCHAR**>(buffer) = mem;
    return static_cast<DWORD>(text.size());
  }
  // The text is not cut to fit: nothing is written when it is too long. "Soubor existuje." has 16
  // units, 18 with the line break, so size must be at least 19 and the result is 18.
  if (size < text.size() + 1) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return static_cast<DWORD>(text.size());
}

// The handle is the plain pointer to the memory. Of the flags only LMEM_ZEROINIT matters, so a
// request for movable memory gets a fixed block too.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  // A request for 0 bytes becomes 1, because malloc(0) may return null, which would look like a
  // failure.
  void* p = (flags & LMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
  if (!p) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return p;
}

// The block must come from LocalAlloc, as both use the C heap. Null is accepted, since free
// ignores it, and the null result means success.
HLOCAL LocalFree(HLOCAL mem) {
  std::free(mem);
  return nullptr;
}
