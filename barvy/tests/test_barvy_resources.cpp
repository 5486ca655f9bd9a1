// The colours program's class record and resources.
#include <gtest/gtest.h>

#include "../aplikace.h"
#include "resource_checks.h"

namespace {

using program_test::expect_menu;

// Numbers are written out rather than taken from resource_ids.h, so renumbering the title, menu,
// texture or a command there fails this test.
TEST(BarvyResources, ClassRecordTitleMenuAndTexture) {
  program_test::expect_class_record(Aplikace::GetWndClassInfo().m_wc, u"BarvyDemo", nullptr, 202);
  program_test::expect_string(100, u"Barvy");
  program_test::expect_bitmap_size(204, 128, 128);
  // The {nullptr, 0} entry stands for the separator between the drawing items and the colour
  // items.
  expect_menu(202, {{u"&Program", {{u"&Konec", 32768}}},
                    {u"&Funkce",
                     {{u"Základní barvy", 32769},
                      {u"Barevný přechod", 32770},
                      {nullptr, 0},
                      {u"Vybrat průhlednou barvu", 32771},
                      {u"Přidat průhlednou barvu", 32772}}}});
}

}  // namespace
