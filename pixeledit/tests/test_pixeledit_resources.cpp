// The pixel editor's class record and resources.
#include <gtest/gtest.h>

#include "../aplikace.h"
#include "resource_checks.h"

namespace {

using program_test::expect_menu;

// Pins the window class record, icons, string and menu to literal values, so changing a resource
// or command id means changing it here too.
TEST(PixeleditResources, ClassRecordTitleAndMenuAreTheProgramsOwn) {
  // Win32 takes a system colour as a brush when given its index plus one: COLOR_WINDOW is 5, so 6.
  program_test::expect_class_record(Aplikace::GetWndClassInfo().m_wc, u"Pixeledit",
                                    reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)), 202);
  program_test::expect_palette_icons(201, "pixeledit");
  program_test::expect_string(100, u"pixeledit");
  // Menu 202 is also the last argument of the class record check.
  expect_menu(202, {{u"&Soubor",
                     {{u"&Otevřít", 32768}, {u"&Uložit", 32772}, {u"&Zavřít", 32773}, {nullptr, 0}, {u"&Konec", 32769}}},
                    {u"Úpr&avy", {{u"N&egativ", 32770}, {u"&Stupně šedé", 32771}, {u"&Kostky", 32774}}}});
}

}  // namespace
