// Every test program takes the locale of the desktop it runs on, as the
// program does (Qt sets it at start): ctest runs each one under C and under
// Italian, French and Spanish desktops, where the C library reads and writes
// numbers with a decimal comma.
#include <clocale>

namespace {

const bool desktopLocale = std::setlocale(LC_ALL, "") != nullptr;

} // namespace
