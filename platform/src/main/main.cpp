// main() of every program: hands the process over to the program's wWinMain.
#include <platform/types.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR command_line, int show);

int main(int, char**) {
  static WCHAR empty[] = u"";
  return wWinMain(nullptr, nullptr, empty, 1);
}
