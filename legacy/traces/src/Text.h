#pragma once
// Text helpers over the family's texts: characters plus a length, blank
// padded, never zero-terminated.
#include <cstdint>
#include <string>

namespace TraceMath {

int32_t TrimmedLength(const char* text, int32_t length);
void GetTrimmedLength(const char* text, int32_t length, int32_t& trimmed);
void StripBlanks(const char* source, int32_t sourceLength, char* target, int32_t targetLength, int32_t& count);
void UpperCase(char* text, int32_t length);
// target needs TrimmedLength + 1 bytes.
void ToCString(const char* text, int32_t length, char* target);
void NextUnit(int32_t& unit);

// Copies a text into a fixed field, cut or filled with blanks.
void StoreText(char* field, int32_t fieldLength, const char* text, int32_t length);
// The trimmed current file name, for the platform's file calls.
std::string CurrentFileName();
// A blank-padded field as the platform's calls take a name: trailing blanks
// dropped, cut at a zero byte.
std::string FieldText(const char* field, int32_t length);
// A name argument: stored in a 256-character field, then as FieldText.
std::string NameArgument(const char* name, int32_t length);

}  // namespace TraceMath
