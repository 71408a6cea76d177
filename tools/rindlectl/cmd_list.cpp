// rindlectl list: the catalogue as JSON, records in physical order, deleted ones left out.
#include <iostream>

#include "commands.h"
#include "platform/json_writer.h"
#include "store/catalogue.h"

namespace {

using rindle::dbf::Value;

// Writes one field value as the matching JSON type: numbers as numbers, text through displayText,
// logicals as booleans and null as null.
void put(rindle::platform::JsonWriter& json, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Number:
            json.number(v.asNumber());
            break;
        case Value::Kind::Text:
            json.string(v.displayText());
            break;
        case Value::Kind::Logical:
            json.boolean(v.asLogical());
            break;
        case Value::Kind::Null:
            json.null();
            break;
    }
}

int runList(const rindlectl::Invocation& inv) {
    if (!inv.args.empty()) {
        std::cerr << "usage: rindlectl list\n";
        return 2;
    }
    namespace store = rindle::store;
    store::Catalogue catalogue(inv.appDir);
    catalogue.open();
    rindle::platform::JsonWriter json;
    json.beginObject();

    json.key("directories").beginArray();
    {
        // The six directory columns are read by index 0 to 5 and labelled with these names, so
        // this order must match the table's field order.
        static const char* const kNames[] = {"ID", "TITLE", "COUNT", "ID_K", "ID_OSN", "OPENCLOSE"};
        rindle::dbf::Cursor c(catalogue.directories());
        for (bool ok = c.first(); ok; ok = c.next()) {
            json.beginObject();
            for (int i = 0; i < 6; ++i) put(json.key(kNames[i]), c.field(i));
            json.endObject();
        }
    }
    json.endArray();

    json.key("feeds").beginArray();
    {
        // Feeds take their keys from the table's own field list, so every column appears under its
        // stored name.
        const auto& fields = catalogue.feeds().fields();
        rindle::dbf::Cursor c(catalogue.feeds());
        for (bool ok = c.first(); ok; ok = c.next()) {
            json.beginObject();
            for (std::size_t i = 0; i < fields.size(); ++i)
                put(json.key(fields[i].name), c.field(static_cast<int>(i)));
            json.endObject();
        }
    }
    json.endArray();

    json.key("settings").beginObject();
    {
        rindle::dbf::Cursor c(catalogue.settings());
        // Only the first settings record is listed. When the table has no records, both keys get
        // null.
        const bool any = c.first();
        put(json.key("INTRSSFEED"), any ? c.field(store::settings_col::INTRSSFEED) : Value());
        put(json.key("SKIN"), any ? c.field(store::settings_col::SKIN) : Value());
    }
    json.endObject();

    json.endObject();
    std::cout << json.str() << "\n";
    return 0;
}

const rindlectl::CommandRegistration registration(
    "list", "list                        print the catalogue as JSON", runList);

}  // namespace
