/*
 * Fills a data set from a provider by calling the application server by name and turning its
 * variant answer into fields and records. Refresh needs the server and provider name set
 * beforehand. It checks and copies the whole answer before it touches the data set, so a refused
 * answer leaves the fields and records as they were.
 */
#include "host/ClientDataSet.h"

#include <exception>
#include <vector>

#include "platform/Dispatch.h"

namespace kvt {

const TClassInfo& TClientDataSet::StaticClassInfo() {
    // Built once, on the first call. Asking for the parent's info here also makes sure that one
    // exists first, whatever order the source files are initialised in.
    static const TClassInfo info("TClientDataSet", &TDataSet::StaticClassInfo(),
                                 DescribeClass<TClientDataSet>([](TClassBuilder<TClientDataSet>& c) {
                                     c.Creatable();
                                     c.String("ProviderName", &TClientDataSet::ProviderName,
                                              &TClientDataSet::SetProviderName);
                                 }));
    return info;
}

TClientDataSet::TClientDataSet(TComponent* owner) : TDataSet(owner) {}

namespace {

TFieldType FieldTypeOf(const Variant& v) {
    switch (v.VarType()) {
        case varInteger:
            return ftInteger;
        case varDouble:
            return ftFloat;
        case varBoolean:
            return ftBoolean;
        case varDate:
            return ftDateTime;
        default:
            // Strings end up here, and so does a Null, which tells nothing about the type of its
            // column.
            return ftString;
    }
}

}  // namespace

void TClientDataSet::Refresh() {
    // A dispatch variant can still hold a nil pointer, so the type alone is not enough.
    if (FAppServer.VarType() != varDispatch || !FAppServer.AsDispatch())
        throw EDatabaseError(Name() + ": no application server for provider \"" + FProviderName + "\"");
    Variant answer;
    try {
        answer = OleCall(FAppServer, "GetProviderRows", {Variant(FProviderName)});
    } catch (const std::exception& e) {
        throw EDatabaseError(Name() + ": provider \"" + FProviderName + "\": " + e.what());
    }
    if (!answer.IsArray() || answer.DimCount() != 1 || answer.Bound().Count() != 2 ||
        !answer[answer.Bound().Low].IsArray())
        throw EDatabaseError(Name() + ": provider \"" + FProviderName + "\" answered no rows");
    const Variant& names = answer[answer.Bound().Low];
    const Variant& rowList = answer[answer.Bound().Low + 1];
    const int fieldCount = names.Bound().Count();

    std::vector<std::vector<Variant>> rows;
    // A second element that is not an array counts as no rows, not as an error.
    if (rowList.IsArray()) {
        for (int r = rowList.Bound().Low; r <= rowList.Bound().High; ++r) {
            const Variant& row = rowList[r];
            if (!row.IsArray() || row.Bound().Count() != fieldCount)
                throw EDatabaseError(Name() + ": provider \"" + FProviderName + "\" sent a malformed row");
            std::vector<Variant> values;
            // The copy starts at 0 whatever bounds the server used: a row bounded 1..3 becomes
            // values[0] to values[2], which lets the field loop below index it with plain i.
            for (int i = row.Bound().Low; i <= row.Bound().High; ++i) values.push_back(row[i]);
            rows.push_back(std::move(values));
        }
    }
    // Fields are made once, from the first answer; a later answer must name the same ones.
    if (FieldCount() == 0) {
        for (int i = 0; i < fieldCount; ++i) {
            const std::string name = VarToStr(names[names.Bound().Low + i]);
            // Types come from the first row alone. If the first answer has no rows, each field
            // becomes ftString, and later calls do not revise it here.
            const TFieldType type = rows.empty() ? ftString : FieldTypeOf(rows.front()[i]);
            AddField(name, type);
        }
    } else if (FieldCount() != fieldCount) {
        throw EDatabaseError(Name() + ": provider \"" + FProviderName + "\" changed its fields");
    }
    LoadRecords(rows);
}

void ConfigureSchemeDataSet(TClientDataSet& dataSet) {
    // Nothing is fetched here; the caller still has to set the application server and call
    // Refresh.
    dataSet.SetProviderName(SchemeProviderName);
    dataSet.AddIndex("ConIndex", SchemeIndexFields);
    dataSet.SetIndexName("ConIndex");
}

}  // namespace kvt
