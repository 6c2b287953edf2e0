// The field splitter and the Greek text helpers of the contacts program.
//
// Field splitter: every record file of the program is a file of one-line
// records. split_fields cuts a line into numbered fields at any of four
// separator characters (defaults "(" "," "," ")") and keeps each field's text
// and its value as a whole number. The state is one module state shared by
// every reader: a reader splits a line, takes the fields it needs, and puts
// the default separators back when it changed them.
//
// Greek text helpers: the sound-alike match used by the person search and
// its four folding steps, the Latin form used for person file names, the
// file-name check and a few small text routines.
//
// All texts are single-byte code page 1253.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// ---------------------------------------------------------------- field splitter
constexpr int MAX_FIELDS = 30;
constexpr int MAX_FIELD_LINE = 1024;

// Module start: empty field texts, separators "(" "," "," ")".
void init_field_splitter();
// Module end: releases the field texts (the separators stay as they are).
void final_field_splitter();

// Splits the line into the field state and returns the field number reached:
// 1 + the number of separators met, at most 31. Only the first 1024
// characters of a longer line are split; the rest is ignored.
int split_fields(std::string_view line);
// Text and value of a field 1..30 of the last split; any other number
// answers '' and 0.
std::string field_text(int number);
std::int32_t field_value(int number);
// The text of a field without a copy; valid until the next split or change
// of that field.
std::string_view field_view(int number);
// Separator 1..4; other numbers are ignored.
void set_field_separator(int number, char separator);
void set_field_separator2(char separator);
void set_field_separator3(char separator);
// Overwrite a field 1..30; other numbers are ignored.
void set_field_text(int number, std::string_view text);
void set_field_value(int number, std::int32_t value);

// The number reader that gives the field values: blanks and tabs first, then
// an optional "+" or "-", then decimal digits, or hexadecimal ones after "$",
// or binary ones after "%". The whole text must be such a number within the
// signed 32-bit range; anything else (the empty text, a trailing blank) is 0.
std::int32_t read_whole_number(std::string_view text);

// ---------------------------------------------------------------- Greek text
// True when the two texts are equal once upper-cased, stripped of accents,
// phonetically folded and transliterated to Latin.
bool sounds_alike(std::string_view a, std::string_view b);
// Accented capitals lose their tonos; everything else is copied.
std::string remove_greek_accents(std::string_view text);
// On upper-case Greek, left to right: the pairs ΑΙ -> Ε, ΕΙ -> Ι, ΟΙ -> Ι,
// ΚΣ -> Ξ, ΓΓ -> ΓΚ; every other letter alone: Ι, Η, Υ -> Ι and Ο, Ω -> Ο.
std::string greek_phonetic_fold(std::string_view text);
// Greek letters to Latin letters, the result in lower case (Θ is "8").
std::string greek_to_latin(std::string_view text);
// True when the text holds none of / \ * ? : < > |.
bool is_valid_filename(std::string_view text);
// The text without any of / \ * ? : < > |.
std::string strip_filename_chars(std::string_view text);
// Equal as they are or after Greek-aware upper-casing.
bool chars_equal_nocase(char a, char b);
// The position (from 1) of the last character of the first match of the
// pattern in the text, 0 when there is none. The answer is one byte wide: a
// match that ends past position 255 cannot be told and answers 0.
std::uint8_t find_text_nocase(std::string_view pattern, std::string_view text);
// The text cut to the width in pixels of the selected font, its last two
// characters replaced by ".." when it was cut.
std::string fit_text_to_width(std::string_view text, int width);
std::string trim_spaces(std::string_view text);
std::string remove_spaces(std::string_view text);
std::string capitalize_first(std::string_view text);
// Every small sigma before a blank or at the end becomes a final sigma.
std::string fix_final_sigma(std::string_view text);
