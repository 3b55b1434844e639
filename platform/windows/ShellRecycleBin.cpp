#include "platform/RecycleBin.h"

#include <cstdio>
#include <optional>

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "platform/windows/ComApartment.h"
#include "platform/windows/ErrorText.h"
#include "platform/windows_rules/WideText.h"

// The Recycle Bin through the shell's file operation. With only
// FOF_ALLOWUNDO the shell deletes an item outright, without a word, when
// the bin cannot take it (a drive or share that keeps no bin, an item over
// the bin's size limit). So the item is handed over only in a way that
// lets the program refuse that:
// - IFileOperation (Windows Vista and later) with FOFX_RECYCLEONDELETE and
//   a progress sink whose PreDeleteItem stops every item that the shell
//   says it would not recycle (no TSF_DELETE_RECYCLE_IF_POSSIBLE);
// - where IFileOperation is missing or not implemented (Wine 8 has the
//   object, but its operations return E_NOTIMPL), SHFileOperationW with
//   FOF_WANTNUKEWARNING, which makes the shell ask before it would delete
//   an item for good; the program reports an item left there as not moved.
namespace sorvane::platform {

namespace {

constexpr FILEOP_FLAGS kQuietRecycle = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;

TrashResult failure(long code, const std::string& reason) {
    return {code != 0 ? static_cast<int>(code) : -1, reason};
}

std::string hexCode(unsigned long code) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%08lX", code);
    return text;
}

bool exists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Refuses, before it happens, every deletion that would not go to the bin,
// and keeps the result of the one item's deletion.
class RecycleOnlySink final : public IFileOperationProgressSink {
public:
    bool refusedPermanentDelete = false;
    bool sawItem = false;
    HRESULT deleteResult = S_OK;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IFileOperationProgressSink)) {
            *object = static_cast<IFileOperationProgressSink*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the stack of moveToTrash, for longer than the operation.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem*) override {
        sawItem = true;
        if ((flags & TSF_DELETE_RECYCLE_IF_POSSIBLE) != 0) return S_OK;
        refusedPermanentDelete = true;
        return HRESULT_FROM_WIN32(ERROR_CANCELLED);
    }
    HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT result, IShellItem*) override {
        deleteResult = result;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                           IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                           IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT,
                                          IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }
};

// What IFileOperation made of the item; nullopt when this system has no
// working IFileOperation, so that nothing has been tried.
std::optional<TrashResult> recycleWithFileOperation(const std::wstring& path) {
    ComPointer<IFileOperation> operation;
    if (FAILED(::CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation,
                                  operation.outVoid())))
        return std::nullopt;
    // An item the shell cannot name (gone meanwhile) is reported, not tried.
    ComPointer<IShellItem> item;
    const HRESULT named =
        ::SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItem, item.outVoid());
    if (FAILED(named)) return failure(named, systemErrorText(static_cast<DWORD>(named)));

    RecycleOnlySink sink;
    HRESULT result = operation->SetOperationFlags(kQuietRecycle | FOFX_RECYCLEONDELETE | FOFX_EARLYFAILURE);
    if (SUCCEEDED(result)) result = operation->DeleteItem(item.get(), &sink);
    if (SUCCEEDED(result)) result = operation->PerformOperations();
    if (result == E_NOTIMPL && !sink.sawItem) return std::nullopt;

    if (sink.refusedPermanentDelete)
        return failure(
            HRESULT_FROM_WIN32(ERROR_CANCELLED),
            "The Recycle Bin cannot take this item (its drive keeps no Recycle Bin, or the item is "
            "too big for it); it would have been deleted for good, so it was left where it is.");
    if (FAILED(result)) return failure(result, systemErrorText(static_cast<DWORD>(result)));
    if (FAILED(sink.deleteResult))
        return failure(sink.deleteResult, systemErrorText(static_cast<DWORD>(sink.deleteResult)));
    BOOL aborted = FALSE;
    if (SUCCEEDED(operation->GetAnyOperationsAborted(&aborted)) && aborted != FALSE)
        return failure(HRESULT_FROM_WIN32(ERROR_CANCELLED), "The move to the Recycle Bin was cancelled.");
    return TrashResult{};
}

TrashResult recycleWithShFileOperation(const std::wstring& path) {
    // The source is a list of names, each ended by a NUL, ended by another.
    std::wstring source = path;
    source.push_back(L'\0');
    SHFILEOPSTRUCTW operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = source.c_str();
    // The shell asks before it would delete the item for good, whatever
    // FOF_NOCONFIRMATION says.
    operation.fFlags = kQuietRecycle | FOF_WANTNUKEWARNING;
    const int result = ::SHFileOperationW(&operation);
    if (operation.fAnyOperationsAborted != FALSE)
        return failure(ERROR_CANCELLED, "The item could not go to the Recycle Bin and was left where it is.");
    // The codes are the shell's own (DE_*) where they are not Win32 codes,
    // and have no system text then.
    if (result != 0) {
        std::string reason = systemErrorText(static_cast<DWORD>(result));
        if (reason.empty()) reason = "The shell could not move the item (error " + hexCode(result) + ").";
        return failure(result, reason);
    }
    return {};
}

class ShellRecycleBin final : public RecycleBin {
public:
    TrashResult moveToTrash(const std::string& path) override {
        std::wstring wide;
        if (path.empty() || !wideOfBytes(path, wide)) return failure(-1, "No item to move.");
        // One item, named exactly: the shell would expand a wildcard.
        if (wide.find_first_of(L"*?") != std::wstring::npos)
            return failure(ERROR_INVALID_NAME, systemErrorText(ERROR_INVALID_NAME));
        if (!exists(wide)) return failure(ERROR_FILE_NOT_FOUND, systemErrorText(ERROR_FILE_NOT_FOUND));

        const ComApartment com;
        std::optional<TrashResult> result;
        if (com.usable()) result = recycleWithFileOperation(wide);
        if (!result) result = recycleWithShFileOperation(wide);
        // Success means the item has left its place.
        if (result->code == 0 && exists(wide))
            return failure(ERROR_CANCELLED, "The item is still there after the move to the Recycle Bin.");
        return *result;
    }
};

}  // namespace

RecycleBin& nativeRecycleBin() {
    static ShellRecycleBin bin;
    return bin;
}

}  // namespace sorvane::platform
