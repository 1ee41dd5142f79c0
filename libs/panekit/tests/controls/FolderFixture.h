#pragma once
// What the folder-control and file-dialog tests share: a temporary folder
// tree, a renderer double that measures every character 10 pixels wide (or
// as wide as a test sets) and 12 high and keeps the texts it draws, and a
// parent control that keeps the notices of the folder controls.

#include <gtest/gtest.h>

#include <basekit.h>
#include <panekit.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KvCoreFixture.h"

class MeasureDraw : public IDraw {
public:
    static constexpr int32_t kCharWidth = 10;
    static constexpr int32_t kLineHeight = 12;
    struct Text {
        int32_t x, y;
        std::u16string text;
    };

    void* Msg(uint32_t id, void* parm) override
    {
        switch (id) {
        case MSG_DrawTextSize: {
            auto* m = static_cast<MSGS_DrawTextSize*>(parm);
            m->out->cx = int32_t(std::char_traits<char16_t>::length(m->text)) * charWidth;
            m->out->cy = kLineHeight;
            return MsgParmBool(true);
        }
        case MSG_DrawText: {
            auto* m = static_cast<MSGS_DrawText*>(parm);
            texts.push_back(Text{m->x, m->y, m->text});
            return nullptr;
        }
        case MSG_DrawSetFillColor: m_fill = MsgU32(parm); return nullptr;
        case MSG_DrawFillRect: fillColors.push_back(m_fill); return nullptr;
        }
        return nullptr;
    }
    std::vector<std::u16string> Names() const
    {
        std::vector<std::u16string> out;
        for (const Text& t : texts)
            out.push_back(t.text);
        return out;
    }
    const Text* Find(const std::u16string& name) const
    {
        for (const Text& t : texts)
            if (t.text == name)
                return &t;
        return nullptr;
    }

    std::vector<Text> texts;
    std::vector<uint32_t> fillColors;
    // Another value stands for another font size.
    int32_t charWidth = kCharWidth;

private:
    uint32_t m_fill = 0;
};

// A top control that keeps what the folder controls tell their parent.
struct NoticeTop : CControl {
    NoticeTop() : CControl(nullptr, 0) {}
    void* Msg(uint32_t id, void* parm) override
    {
        if (id == MSG_DirListFileChosen) {
            auto* m = static_cast<MSGS_DirListFileChosen*>(parm);
            chosen.push_back(Chosen{m->name, m->isDir, m->readOnly});
            return nullptr;
        }
        if (id == MSG_DirSetPath) {
            paths.emplace_back(static_cast<const char16_t*>(parm));
            return nullptr;
        }
        return CControl::Msg(id, parm);
    }
    struct Chosen {
        std::u16string name;
        uint8_t isDir, readOnly;
    };
    std::vector<Chosen> chosen;
    std::vector<std::u16string> paths;
};

inline std::u16string U16(const std::string& s)
{
    return std::u16string(s.begin(), s.end());   // the test trees use ASCII names
}

class FolderTreeFixture : public KvCoreFixture {
protected:
    void SetUp() override
    {
        KvCoreFixture::SetUp();
        std::string tmpl = (std::filesystem::temp_directory_path() / "kvfolders.XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        KvCoreFixture::TearDown();
    }
    void File(const std::string& rel)
    {
        std::ofstream(root + "/" + rel) << "x";
    }
    void Folder(const std::string& rel) { std::filesystem::create_directories(root + "/" + rel); }
    // The tree's root as a folder path ending in "/".
    std::u16string Root() const { return U16(root) + u"/"; }

    std::string root;
};
