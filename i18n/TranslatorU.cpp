/*
 * Converts Chinese texts through a library loaded at run time. The constructor loads it and
 * resolves its three routines, so construction either leaves all of them usable or throws. Both
 * public conversions hand their routine to Call, which feeds the text through in pieces and joins
 * the answers.
 */
#include "i18n/TranslatorU.h"

#include <memory>

#include "platform/SysUtils.h"

namespace kvt {

TTranslator::TTranslator(std::string_view libraryName) : FLibraryName(libraryName) {
    LoadLanguageLibrary();
}

TTranslator::~TTranslator() = default;

void TTranslator::LoadLanguageLibrary() {
    if (FLibraryHandle.Loaded()) return;
    if (!FLibraryHandle.Load(FLibraryName))
        throw ETranslatorError(Format("Load Library %s Error!", {FLibraryName}));
    FGBToBig5Proc = FLibraryHandle.GetProc<TKvlanguageConvertProc>(GBToBig5ProcName);
    FBig5ToGBProc = FLibraryHandle.GetProc<TKvlanguageConvertProc>(Big5ToGBProcName);
    // The library allocates its results, so only its own free routine may release them.
    FFreeProc = FLibraryHandle.GetProc<TKvlanguageFreeProc>(KvlanguageFreeProcName);
    // One missing export clears all three pointers before the unload, so none is left pointing
    // into a library that is gone.
    if (!FGBToBig5Proc || !FBig5ToGBProc || !FFreeProc) {
        FGBToBig5Proc = FBig5ToGBProc = nullptr;
        FFreeProc = nullptr;
        FLibraryHandle.Unload();
        throw ETranslatorError("Get Library Procedure Address Error!");
    }
}

std::string TTranslator::Call(TKvlanguageConvertProc proc, std::string_view text) const {
    if (!proc) return std::string(text);
    // The library answers NUL-terminated texts, so a text holding NUL characters goes piece by
    // piece; nothing after a NUL may get lost.
    std::string result;
    std::size_t start = 0;
    while (true) {
        const std::size_t nul = text.find('\0', start);
        // Without a further NUL the piece runs to the end. "ab\0" gives "ab" and then an empty
        // piece, because substr accepts a start equal to the size.
        const std::string_view piece = text.substr(start, nul == std::string_view::npos ? nul : nul - start);
        std::unique_ptr<char, TKvlanguageFreeProc> converted(
            piece.empty() ? nullptr : proc(piece.data(), piece.size()), FFreeProc);
        if (converted) {
            result += converted.get();
        } else {
            // A null answer keeps the original piece; for an empty piece this adds nothing.
            result += piece;
        }
        if (nul == std::string_view::npos) break;
        result += '\0';
        start = nul + 1;
    }
    return result;
}

std::string TTranslator::Big5ToGB(std::string_view text) const {
    return Call(FBig5ToGBProc, text);
}

std::string TTranslator::GBToBig5(std::string_view text) const {
    return Call(FGBToBig5Proc, text);
}

}  // namespace kvt
