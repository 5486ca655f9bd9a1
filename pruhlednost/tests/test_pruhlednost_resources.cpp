// The transparency program's class record and resources.
#include <gtest/gtest.h>

#include "../aplikace.h"
#include "resource_checks.h"

namespace {

using program_test::expect_menu;

// The numbers are written out instead of taken from constants, so renumbering a resource fails
// here.
TEST(PruhlednostResources, ClassRecordTitleMenuAndTexture) {
  // A window class takes a system colour as its index plus one, cast to a brush handle;
  // COLOR_BACKGROUND is 1, so 2 is expected.
  program_test::expect_class_record(Aplikace::GetWndClassInfo().m_wc, u"Skeleton",
                                    reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BACKGROUND + 1)), 202);
  program_test::expect_string(100, u"Pruhlednost");
  program_test::expect_bitmap_size(203, 128, 128);
  expect_menu(202, {{u"&Soubor", {{u"&Otevřít", 32769}, {u"&Uložit", 32770}, {nullptr, 0}, {u"&Konec", 32768}}},
                    {u"&Průhlednost",
                     {{u"&Přechod", 32771}, {u"&Od středu", 32772}, {nullptr, 0}, {u"&Zrušit průhlednost", 32773}}}});
}

}  // namespace
