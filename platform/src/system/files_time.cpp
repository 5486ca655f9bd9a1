// File times: broken down, and in local time.
#include <ctime>

#include "system/files_internal.h"

using namespace platform;

namespace {

// FILETIME counts steps of 100 ns, so a second holds ten million of them and a millisecond 10,000.
constexpr int64_t kTicksPerSecond = 10000000;
// Seconds from 1601-01-01, where FILETIME starts, to 1970-01-01, where time_t starts.
constexpr int64_t kEpochDeltaSeconds = 11644473600LL;

// A value with its top bit set comes out negative, which is how FileTimeToSystemTime recognizes
// and refuses it.
int64_t ticks_of(const FILETIME& ft) {
  return static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
}

FILETIME filetime_of(int64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32)};
}

SYSTEMTIME system_time_of(const struct tm& t, int ms) {
  SYSTEMTIME s{};
  // struct tm counts years from 1900 and months from 0: 124 and 2 become 2024 and 3.
  s.wYear = static_cast<WORD>(t.tm_year + 1900);
  s.wMonth = static_cast<WORD>(t.tm_mon + 1);
  s.wDayOfWeek = static_cast<WORD>(t.tm_wday);
  s.wDay = static_cast<WORD>(t.tm_mday);
  s.wHour = static_cast<WORD>(t.tm_hour);
  s.wMinute = static_cast<WORD>(t.tm_min);
  s.wSecond = static_cast<WORD>(t.tm_sec);
  s.wMilliseconds = static_cast<WORD>(ms);
  return s;
}

// Checks the month before it indexes the day table. 29 February passes for 2000, divisible by 400,
// but not for 1900. wDayOfWeek is not looked at, so a caller may leave it unset.
bool valid(const SYSTEMTIME& s) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (s.wYear < 1601 || s.wYear > 30827 || s.wMonth < 1 || s.wMonth > 12 || s.wDay < 1) return false;
  bool leap = (s.wYear % 4 == 0 && s.wYear % 100 != 0) || s.wYear % 400 == 0;
  int month_days = days[s.wMonth - 1] + (s.wMonth == 2 && leap ? 1 : 0);
  return s.wDay <= month_days && s.wHour < 24 && s.wMinute < 60 && s.wSecond < 60 && s.wMilliseconds < 1000;
}

// Seconds since 1970 of a UTC broken-down time.
time_t unix_seconds_of(const SYSTEMTIME& s) {
  struct tm t{};
  t.tm_year = s.wYear - 1900;
  t.tm_mon = s.wMonth - 1;
  t.tm_mday = s.wDay;
  t.tm_hour = s.wHour;
  t.tm_min = s.wMinute;
  t.tm_sec = s.wSecond;
  return timegm(&t);
}

}  // namespace

BOOL FileTimeToSystemTime(const FILETIME* ft, SYSTEMTIME* out) {
  if (!ft || !out || ticks_of(*ft) < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t ticks = ticks_of(*ft);
  // Ticks are not negative here, so the division rounds down and the remainder gives the
  // milliseconds. 116444736000000000 ticks are 11644473600 seconds, which gives 0, the start of
  // 1970. Earlier dates give negative seconds, which gmtime_r accepts.
  time_t seconds = static_cast<time_t>(ticks / kTicksPerSecond - kEpochDeltaSeconds);
  struct tm t;
  if (!gmtime_r(&seconds, &t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *out = system_time_of(t, static_cast<int>(ticks % kTicksPerSecond / 10000));
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* s, FILETIME* out) {
  if (!s || !out || !valid(*s)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // valid() has capped the year at 30827, which keeps the tick count below within int64_t.
  int64_t seconds = static_cast<int64_t>(unix_seconds_of(*s)) + kEpochDeltaSeconds;
  *out = filetime_of(seconds * kTicksPerSecond + s->wMilliseconds * 10000LL);
  return TRUE;
}

// With the zone's offset now, whatever the date, as Win32 does.
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
  if (!utc || !local) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  time_t now = time(nullptr);
  struct tm t;
  localtime_r(&now, &t);
  *local = filetime_of(ticks_of(*utc) + static_cast<int64_t>(t.tm_gmtoff) * kTicksPerSecond);
  return TRUE;
}

// With the rules that hold on that date, daylight saving included.
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* utc, SYSTEMTIME* local) {
  // Only a null zone is accepted; it stands for the process's own zone, the one localtime_r
  // applies.
  if (zone || !utc || !local || !valid(*utc)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // time_t holds whole seconds, so the milliseconds bypass the conversion and are copied from the
  // input.
  time_t seconds = unix_seconds_of(*utc);
  struct tm t;
  if (!localtime_r(&seconds, &t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *local = system_time_of(t, utc->wMilliseconds);
  return TRUE;
}
