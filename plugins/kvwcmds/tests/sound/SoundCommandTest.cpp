// The sound commands through the real command manager: without a sound
// service each says it is not supported and leaves nothing running; with a
// service in its slot STOPSOUND and RECORDSOUND tell it once and at once,
// PLAYSOUND hands on the name as typed, and Esc at the name tells nothing.
#include <gtest/gtest.h>

#include <KvTestText.h>

#include <string>
#include <vector>

#include "../support/LineCmdFixture.h"

namespace {

// The sound service: keeps what it is told.
class SoundDouble : public IMObject {
public:
    void* Msg(uint32_t id, void* parm) override
    {
        told.push_back({id, id == MSG_SoundPlay && parm ? static_cast<const char16_t*>(parm) : u"",
                        reinterpret_cast<uintptr_t>(parm)});
        return nullptr;
    }
    struct Told {
        uint32_t id;
        std::u16string name;
        uintptr_t parm;
    };
    std::vector<Told> told;
};

class SoundCmds : public LineCmdFixture {
protected:
    void TearDown() override
    {
        // The service is the test's: out of its slot before the system goes.
        pgp[hSoundSvc] = nullptr;
        LineCmdFixture::TearDown();
    }
    bool AtRest() { return pgp[hCurCmd] == pgp[hBaseCmd]; }
    SoundDouble sound;
};

TEST_F(SoundCmds, WithoutServiceEachIsUnsupported)
{
    for (const char16_t* name : {u"PLAYSOUND", u"STOPSOUND", u"RECORDSOUND"}) {
        SCOPED_TRACE(KvNarrow(name));
        ClearAlert();
        Type(name);
        EXPECT_TRUE(AtRest()) << "no command is left running";
        EXPECT_EQ(AlertText(), u"Command unsupported ");
    }
}

TEST_F(SoundCmds, WithServiceEachTellsItOnce)
{
    pgp[hSoundSvc] = &sound;
    const struct Case {
        const char* name;
        std::vector<std::u16string> typed;   // with Enter
        bool esc;                            // then Esc
        std::vector<uint32_t> told;
        std::u16string played;
    } cases[] = {
        {"stop", {u"STOPSOUND"}, false, {MSG_SoundStop}, u""},
        {"record", {u"RECORDSOUND"}, false, {MSG_SoundRecord}, u""},
        {"play", {u"PLAYSOUND", u"~/chimes.wav"}, false, {MSG_SoundPlay}, u"~/chimes.wav"},
        {"Esc at the name", {u"PLAYSOUND"}, true, {}, u""},
        {"empty name", {u"PLAYSOUND", u""}, false, {}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sound.told.clear();
        ClearAlert();
        for (const std::u16string& t : c.typed)
            Type(t);
        if (c.esc)
            Esc();
        EXPECT_TRUE(AtRest());
        EXPECT_EQ(AlertText().find(u"unsupported"), std::u16string::npos);
        std::vector<uint32_t> ids;
        for (const SoundDouble::Told& t : sound.told)
            ids.push_back(t.id);
        EXPECT_EQ(ids, c.told);
        for (const SoundDouble::Told& t : sound.told) {
            if (t.id == MSG_SoundPlay) {
                EXPECT_EQ(t.name, c.played) << "the name goes on unchanged";
            } else {
                EXPECT_EQ(t.parm, 0u);
            }
        }
    }
}

// The name prompt is the framework's, and nothing is drawn while it waits.
TEST_F(SoundCmds, PlayPromptsForTheFileName)
{
    pgp[hSoundSvc] = &sound;
    Type(u"PLAYSOUND");
    ASSERT_FALSE(prompt.prompts.empty());
    EXPECT_EQ(prompt.prompts.back(), u"Sound File Name:");
    Esc();
    EXPECT_TRUE(sound.told.empty());
}

}  // namespace
