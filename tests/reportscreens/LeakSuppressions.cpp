// Fontconfig keeps a few patterns of the fonts cairo asked for until the
// process ends; they are the library's cache, not a leak of the program's.
// The report screens' tests print PDFs too.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
