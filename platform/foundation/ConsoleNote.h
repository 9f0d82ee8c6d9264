#pragma once

// Writes a note for the developer on standard output, printf style, and flushes it there, so that it
// stands in order with what the program writes next. The notes are the program's own words: they tell
// of a message nobody answered or a state that should not arise, not of a user's error.
void consoleNote(const char* format, ...) __attribute__((format(printf, 1, 2)));
