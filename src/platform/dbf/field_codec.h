#pragma once
// Field bytes to values and back. Numbers are stored as right-aligned decimal text; a blank
// numeric, logical or date field is null.
#include <optional>
#include <string>
#include <string_view>

#include "platform/dbf/codepage.h"
#include "platform/dbf/table.h"

namespace rindle::dbf {

// Parses a numeric field's bytes. nullopt for blanks; throws nothing: `ok` is false when the
// bytes are not a number.
std::optional<double> parseNumber(std::string_view bytes, bool& ok);

// Reads a field. A numeric or logical field holding something that is not a value throws a
// TableError naming `tableName`, the record (counted from 1) and the field.
Value decodeField(const FieldSpec& f, CodePage cp, const char* bytes, const std::string& tableName,
                  std::size_t recordNumber);

// Encoders write exactly f.length bytes into `dest`; TableError when the value cannot be
// stored in the field.
void encodeNumber(const FieldSpec& f, CodePage cp, double v, char* dest,
                  const std::string& tableName);
void encodeText(const FieldSpec& f, CodePage cp, std::string_view utf8, char* dest,
                const std::string& tableName);
void encodeLogical(const FieldSpec& f, CodePage cp, bool v, char* dest,
                   const std::string& tableName);

// Shortest decimal text of a number: "1" for 1.0, "2.5", no exponent below 1e21.
std::string shortestNumber(double v);

}  // namespace rindle::dbf
