#pragma once
// What the build-time picture tools share: the one argument they take (the
// folder to write into) and the core objects they draw and save with. Pixel
// memory comes from the system object, files go through the services object;
// both are released again when the tool ends.
#include <basekit.h>

#include <cstdio>
#include <string>

class ImageToolCore {
public:
    ImageToolCore(int argc, char** argv, const char* tool)
    {
        if (argc != 2) {
            std::fprintf(stderr, "usage: %s <out-folder>\n", tool);
            m_status = kUsage;
            return;
        }
        GetGPAdr();
        InitGPPtrs();
        m_system = MakeSystemObject(0);
        if (!m_system) {
            m_status = kFailed;
            return;
        }
        pgp[hServices] = MakeServices();
        m_folder = argv[1];
    }

    ~ImageToolCore()
    {
        if (!m_system)
            return;
        if (pgp[hServices])
            pgp[hServices]->Release();
        pgp[hServices] = nullptr;
        m_system->Release();
    }

    ImageToolCore(const ImageToolCore&) = delete;
    ImageToolCore& operator=(const ImageToolCore&) = delete;

    bool Ready() const { return m_system != nullptr; }
    // The exit status when not ready: 2 for a wrong command line, 1 otherwise.
    int Status() const { return m_status; }
    const std::string& Folder() const { return m_folder; }

private:
    static constexpr int kUsage = 2;
    static constexpr int kFailed = 1;
    ISystem* m_system = nullptr;
    int m_status = 0;
    std::string m_folder;
};
