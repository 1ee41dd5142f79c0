// The console: standard input and output carry UTF-8.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "SysTestSupport.h"

using namespace systest;

namespace {

// Swaps a pipe in for one of the standard descriptors for the test's length.
class StdRedirect {
public:
    // Saves a duplicate of fd so the destructor can restore it. It then puts one end of a new pipe
    // on fd and keeps the other end in m_other: the write end when fd is standard input, the read
    // end otherwise.
    explicit StdRedirect(int fd) : m_fd(fd)
    {
        int p[2];
        if (pipe(p) != 0)
            std::abort();
        m_saved = dup(fd);
        if (fd == STDIN_FILENO) {
            dup2(p[0], fd);
            // Closing the original pipe descriptor leaves m_other as the test's only handle on its
            // side, so closing it in EndInput gives readers of standard input the end of file.
            close(p[0]);
            m_other = p[1];
        } else {
            dup2(p[1], fd);
            close(p[1]);
            m_other = p[0];
        }
    }
    // Restores the saved descriptor. m_other is -1 once EndInput has closed it, which keeps it
    // from being closed twice.
    ~StdRedirect()
    {
        dup2(m_saved, m_fd);
        close(m_saved);
        if (m_other >= 0)
            close(m_other);
    }
    void Feed(const std::string& s)
    {
        // Nothing reads the pipe while this writes, so the text must fit the pipe's buffer in a
        // single write.
        ssize_t n = write(m_other, s.data(), s.size());
        ASSERT_EQ(n, static_cast<ssize_t>(s.size()));
    }
    void EndInput()
    {
        close(m_other);
        m_other = -1;
    }
    std::string Drain()
    {
        // Standard output still holds the write end, so a blocking read would wait forever once
        // the pipe is empty. In non-blocking mode the read fails at that point and the loop stops.
        fcntl(m_other, F_SETFL, O_NONBLOCK);
        std::string out;
        char buf[256];
        ssize_t n;
        while ((n = read(m_other, buf, sizeof buf)) > 0)
            out.append(buf, static_cast<size_t>(n));
        return out;
    }

private:
    int m_fd;
    int m_saved;
    int m_other = -1;
};

using SystemConsole = SysTest;

TEST_F(SystemConsole, PrintAndPutCharWriteUtf8)
{
    StdRedirect out(STDOUT_FILENO);
    System()->SysConPrint(u"Gr\u00fc\u00dfe ");
    System()->SysConPutChar(u'\u20ac');
    System()->SysConPutChar(u'!');
    // A lone surrogate unit still puts bytes out after the '!' instead of being dropped.
    System()->SysConPutChar(static_cast<char16_t>(0xD800));   // half a pair
    EXPECT_EQ(out.Drain(), "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac!\xef\xbf\xbd");
}

TEST_F(SystemConsole, GetCharReadsOneCharacterAndEchoesWhenAsked)
{
    StdRedirect out(STDOUT_FILENO);
    StdRedirect in(STDIN_FILENO);
    in.Feed("a\xc3\xa9z");
    EXPECT_EQ(System()->SysConGetChar(false), 'a');
    // The answer is the code point decoded from the two UTF-8 bytes, and the echo writes those
    // same two bytes to standard output.
    EXPECT_EQ(System()->SysConGetChar(true), 0xE9);
    EXPECT_EQ(out.Drain(), "\xc3\xa9");
    EXPECT_EQ(System()->SysConGetChar(false), 'z');
    in.EndInput();
    // The answer is -1 once the write end is closed and all input has been read.
    EXPECT_EQ(System()->SysConGetChar(false), -1);
}

TEST_F(SystemConsole, GetLineFillsTheBufferUpToItsSize)
{
    StdRedirect in(STDIN_FILENO);
    in.Feed("first line\r\n\xc3\xa9t\xc3\xa9\nlonger than the buffer\nlast");
    in.EndInput();
    ISystem* sys = System();
    char16_t big[32];
    EXPECT_EQ(sys->SysConGetLine(big, 32), big);
    // The carriage return before the newline is dropped along with the newline.
    EXPECT_EQ(U8(big), "first line");
    EXPECT_EQ(sys->SysConGetLine(big, 32), big);
    EXPECT_EQ(std::u16string(big), u"\u00e9t\u00e9");
    char16_t buf[8];
    // The long line fills the buffer and the rest of it is thrown away, so the next call reads
    // "last".
    EXPECT_EQ(sys->SysConGetLine(buf, 8), buf);
    EXPECT_EQ(U8(buf), "longer ");                              // 7 units and the 0
    EXPECT_EQ(sys->SysConGetLine(buf, 8), buf);
    EXPECT_EQ(U8(buf), "last");
    // The failed read at the end of input leaves an empty string in buf, which the last check
    // shows, since the call with a null buffer cannot write there.
    EXPECT_EQ(sys->SysConGetLine(buf, 8), nullptr);            // the end of input
    EXPECT_EQ(sys->SysConGetLine(nullptr, 8), nullptr);
    EXPECT_EQ(buf[0], 0);
}

} // namespace
