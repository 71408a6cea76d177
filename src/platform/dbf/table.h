#pragma once
// Our dBase IV table driver: strict, small, records kept in memory and written through on
// every change. A Table is shared; every user (thread) moves its own Cursor over it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rindle::dbf {

enum class FieldKind : char {
    Character = 'C',
    Numeric = 'N',
    Float = 'F',
    Logical = 'L',
    Date = 'D',  // read only
};

struct FieldSpec {
    std::string name;  // upper case, at most 10 characters
    FieldKind kind;
    int length;
    int decimals = 0;
};

// A problem with a table file: the message names the file and what is wrong with it.
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A field value as read: null (a blank numeric, logical or date field), a number, a text
// (UTF-8, trailing blanks of the column removed) or a logical.
class Value {
public:
    enum class Kind { Null, Number, Text, Logical };
    Value() = default;
    static Value number(double v);
    static Value text(std::string v);
    static Value logical(bool v);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    // Numbers as they are; a text holding a number is converted; null and anything else: 0.
    double asNumber() const;
    // Display text: numbers in their shortest decimal form ("1" for 1.0, "2.5"), logicals
    // "True"/"False", null "".
    std::string displayText() const;
    bool asLogical() const;

private:
    Kind kind_ = Kind::Null;
    double number_ = 0;
    std::string text_;
    bool logical_ = false;
};

// The value tests the catalogue uses: null equals no integer and is below every integer.
bool valueEquals(const Value& v, long long n);
bool valueGreater(const Value& v, long long n);

enum class Access { Shared, Exclusive };

class Table {
public:
    // `path` names the file as the catalogue knows it (e.g. Data/db1.DBF); on open it is found
    // whatever the case of its name.
    explicit Table(std::filesystem::path path);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Creates a new empty table with exactly this name, its text declared UTF-8 by a .cpg
    // sidecar. Refuses (TableError) when a file of that name exists in any letter case.
    static void create(const std::filesystem::path& path, const std::vector<FieldSpec>& fields);

    // Shared open takes a shared lock on the file, exclusive open an exclusive one; a lock held
    // by another process makes the open fail with a TableError saying so.
    void open(Access access = Access::Shared);
    void close();
    bool isOpen() const;
    Access access() const;

    // Removes records marked deleted. Needs exclusive access. Writes a new file and renames it
    // over the old one, so an interruption never loses a live record.
    void pack();

    const std::filesystem::path& path() const;  // the file actually opened (or the given name)
    const std::vector<FieldSpec>& fields() const;
    int fieldIndex(std::string_view name) const;  // -1 when there is no such field
    int recordCount() const;                      // records not marked deleted

    // The text a character field would read back after `text` was stored in it: cut to the
    // column width without splitting a character, in the table's code page, trailing blanks
    // dropped. Lets callers compare a new value with stored ones as the table will hold it.
    std::string storedText(std::string_view fieldName, std::string_view text) const;
    // The code page of the character columns ("UTF-8", "windows-1251", ...); open tables only.
    std::string codePageName() const;

private:
    friend class Cursor;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A position in a table. Each thread uses a cursor of its own; cursors over one table may be
// used from different threads at once. Deleted records are invisible to every move.
class Cursor {
public:
    explicit Cursor(Table& table);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    bool first();  // false when the table has no visible record (then eof())
    bool next();   // false when it moved past the last visible record
    bool last();
    bool eof() const;

    // The current record's field by position (counted from 0). TableError at eof.
    Value field(int position) const;
    std::string text(int position) const { return field(position).displayText(); }
    double number(int position) const { return field(position).asNumber(); }

    // Moves to the first visible record whose ID field equals `id`; false (cursor unmoved)
    // when there is none.
    bool locate(double id);

    // Editing: append() starts a new blank record, edit() the current one; set() changes a
    // field by name (text is converted for numeric and logical fields, numbers are formatted
    // for character fields, text is cut at the column width without splitting a character);
    // post() writes the record through to the file and updates the header.
    void append();
    void edit();
    void set(std::string_view name, double value);
    void set(std::string_view name, int value) { set(name, static_cast<double>(value)); }
    void set(std::string_view name, std::string_view text);
    void set(std::string_view name, const char* text) { set(name, std::string_view(text)); }
    void set(std::string_view name, bool value);
    void post();
    void cancel();
    // Marks the current record deleted and writes that through; the cursor stays on it until
    // the next move.
    void markDeleted();

    Table& table() const { return table_; }

private:
    Table& table_;
    std::int64_t position_ = -1;  // physical record number, -1 = eof
    struct Pending;
    std::unique_ptr<Pending> pending_;
};

}  // namespace rindle::dbf
