// Linked into every libFuzzer target. Font libraries keep caches for the life of the process, which
// the leak checker would otherwise report as leaks of whatever input first drew text.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\nleak:libQt6Gui\n";
}
