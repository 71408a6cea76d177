/*
 * Implements the table cursor: a current record position, navigation that skips records flagged
 * deleted, and a pending copy of one record. append or edit creates that copy, the set overloads
 * change it, and post writes it back. Each operation that reads or changes the table holds the
 * table's mutex while it runs. Moving to another record or deleting drops any pending edit without
 * writing it.
 */
#include <cstring>

#include "platform/dbf/field_codec.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_impl.h"

namespace rindle::dbf {

// The record's full bytes, its first byte included, either copied from the table or blank-filled.
// The set calls encode fields into this copy, and nothing reaches the table before post.
struct Cursor::Pending {
    bool appending = false;
    std::int64_t position = -1;  // the record being edited
    std::string bytes;           // the record as it will be written
};

namespace {
using Lock = std::lock_guard<std::mutex>;
}  // namespace

Cursor::Cursor(Table& table) : table_(table) {}
Cursor::~Cursor() = default;

bool Cursor::first() {
    const auto& t = *table_.impl_;
    Lock lock(t.mutex);
    t.requireOpen();
    pending_.reset();
    // Position -1 stands for no current record; when no live record is found, position_ stays
    // negative, so first on an empty or all-deleted table returns false.
    position_ = t.firstLiveFrom(0);
    return position_ >= 0;
}

bool Cursor::next() {
    const auto& t = *table_.impl_;
    Lock lock(t.mutex);
    t.requireOpen();
    pending_.reset();
    // Once past the end, next stays there instead of starting over.
    if (position_ < 0) return false;
    position_ = t.firstLiveFrom(position_ + 1);
    return position_ >= 0;
}

bool Cursor::last() {
    const auto& t = *table_.impl_;
    Lock lock(t.mutex);
    t.requireOpen();
    pending_.reset();
    position_ = -1;
    // Counts down from the last physical record; `i-- > 0` stops after record 0 without wrapping
    // the unsigned index.
    for (std::size_t i = t.physical; i-- > 0;) {
        if (!t.deleted(i)) {
            position_ = static_cast<std::int64_t>(i);
            break;
        }
    }
    return position_ >= 0;
}

bool Cursor::eof() const {
    const auto& t = *table_.impl_;
    Lock lock(t.mutex);
    return position_ < 0 || static_cast<std::size_t>(position_) >= t.physical;
}

Value Cursor::field(int position) const {
    const auto& t = *table_.impl_;
    Lock lock(t.mutex);
    t.requireOpen();
    if (position < 0 || static_cast<std::size_t>(position) >= t.layout.fields.size())
        t.fail("no field at position " + std::to_string(position));
    const auto p = static_cast<std::size_t>(position);
    // While editing, fields are read from the pending bytes, so a value just set is seen before
    // post; record numbers in error messages count from 1.
    if (pending_) {
        return decodeField(t.layout.fields[p], t.codePage,
                           pending_->bytes.data() + t.layout.offsets[p], t.displayName,
                           static_cast<std::size_t>(pending_->position + 1));
    }
    if (position_ < 0 || static_cast<std::size_t>(position_) >= t.physical)
        t.fail("no current record");
    const auto r = static_cast<std::size_t>(position_);
    return decodeField(t.layout.fields[p], t.codePage, t.record(r) + t.layout.offsets[p],
                       t.displayName, r + 1);
}

bool Cursor::locate(double id) {
    const auto& t = *table_.impl_;
    Lock lock(t.mutex);
    t.requireOpen();
    const int idField = t.fieldIndexLocked("ID");
    if (idField < 0) t.fail("no field ID to locate by");
    const auto& f = t.layout.fields[static_cast<std::size_t>(idField)];
    const std::size_t offset = t.layout.offsets[static_cast<std::size_t>(idField)];
    // Linear scan of the live records, comparing each decoded ID as a double; a null ID never
    // matches, and ID bytes that are not a number throw through decodeField.
    for (std::size_t i = 0; i < t.physical; ++i) {
        if (t.deleted(i)) continue;
        const Value v = decodeField(f, t.codePage, t.record(i) + offset, t.displayName, i + 1);
        if (!v.isNull() && v.asNumber() == id) {
            pending_.reset();
            position_ = static_cast<std::int64_t>(i);
            return true;
        }
    }
    // With no match, the position and any pending edit stay as they were.
    return false;
}

void Cursor::append() {
    const auto& t = *table_.impl_;
    Lock lock(t.mutex);
    t.requireOpen();
    if (pending_) t.fail("append while a record is being edited");
    auto p = std::make_unique<Pending>();
    p->appending = true;
    // The new record's index will be the record count at this moment; its bytes start as blanks,
    // so unset fields read as null or empty text.
    p->position = static_cast<std::int64_t>(t.physical);
    p->bytes.assign(t.layout.recordLength, ' ');
    pending_ = std::move(p);
}

void Cursor::edit() {
    const auto& t = *table_.impl_;
    Lock lock(t.mutex);
    t.requireOpen();
    // A second edit keeps the pending bytes, fields already set included, while append during an
    // edit throws instead.
    if (pending_) return;
    if (position_ < 0 || static_cast<std::size_t>(position_) >= t.physical)
        t.fail("no current record to edit");
    auto p = std::make_unique<Pending>();
    p->position = position_;
    p->bytes.assign(t.record(static_cast<std::size_t>(position_)), t.layout.recordLength);
    pending_ = std::move(p);
}

void Cursor::set(std::string_view name, double value) {
    const auto& t = *table_.impl_;
    Lock lock(t.mutex);
    if (!pending_) t.fail("field " + std::string(name) + " set outside append or edit");
    t.withField(pending_->bytes, name, [&](const FieldSpec& f, char* dest) {
        encodeNumber(f, t.codePage, value, dest, t.displayName);
    });
}

void Cursor::set(std::string_view name, std::string_view text) {
    const auto& t = *table_.impl_;
    Lock lock(t.mutex);
    if (!pending_) t.fail("field " + std::string(name) + " set outside append or edit");
    t.withField(pending_->bytes, name, [&](const FieldSpec& f, char* dest) {
        encodeText(f, t.codePage, text, dest, t.displayName);
    });
}

void Cursor::set(std::string_view name, bool value) {
    const auto& t = *table_.impl_;
    Lock lock(t.mutex);
    if (!pending_) t.fail("field " + std::string(name) + " set outside append or edit");
    t.withField(pending_->bytes, name, [&](const FieldSpec& f, char* dest) {
        encodeLogical(f, t.codePage, value, dest, t.displayName);
    });
}

void Cursor::post() {
    auto& t = *table_.impl_;
    Lock lock(t.mutex);
    t.requireOpen();
    if (!pending_) return;
    if (pending_->appending) {
        t.appendRecord(pending_->bytes.data());
        // After appending, the cursor stands on the new record, which is the last one.
        position_ = static_cast<std::int64_t>(t.physical - 1);
    } else {
        const auto r = static_cast<std::size_t>(pending_->position);
        // An index at or past the current record count throws, and the edit stays pending.
        if (r >= t.physical) t.fail("the record being edited is gone");
        // Keep the deletion flag as it is now: another cursor may have deleted the record.
        pending_->bytes[0] = t.data[r * t.layout.recordLength];
        t.writeRecord(r, pending_->bytes.data());
    }
    pending_.reset();
}

void Cursor::cancel() { pending_.reset(); }

void Cursor::markDeleted() {
    auto& t = *table_.impl_;
    Lock lock(t.mutex);
    t.requireOpen();
    pending_.reset();
    if (position_ < 0 || static_cast<std::size_t>(position_) >= t.physical)
        t.fail("no current record to delete");
    const auto r = static_cast<std::size_t>(position_);
    // A record that is already deleted is left as it is; either way the cursor keeps its position
    // on it.
    if (!t.deleted(r)) t.writeDeletionFlag(r);
}

}  // namespace rindle::dbf
