// The About box: product name, version and copyright, read at run time
// from the program's own version resource.
#pragma once

#include "framework/Dialog.h"

#include <cstdint>
#include <vector>

class TModule;

// The version resource of a module's file: its string table of the first
// translation (language and code page, as in "040704E4").
class ProjectRCVersion {
public:
    explicit ProjectRCVersion(TModule& module);

    bool GetProductName(const char*& value) const { return Lookup("ProductName", value); }
    bool GetProductVersion(const char*& value) const { return Lookup("ProductVersion", value); }
    bool GetLegalCopyright(const char*& value) const { return Lookup("LegalCopyright", value); }
    bool GetSpecialBuild(const char*& value) const { return Lookup("SpecialBuild", value); }

    // Language in the high half, code page in the low half; 0 without data.
    std::uint32_t GetTranslation() const { return Translation; }

private:
    void Read(const char* fileName);
    bool Lookup(const char* key, const char*& value) const;

    std::vector<char> VersionData; // empty when there is none
    std::uint32_t Translation = 0;
};

class klx31AboutDlg : public TDialog {
public:
    static constexpr int ResourceId = 22000;
    enum { VersionId = 22001, CopyrightId = 22002, SpecialBuildId = 22003 };

    explicit klx31AboutDlg(TWindow* parent, int resourceId = ResourceId);

protected:
    void SetupWindow() override;
};
