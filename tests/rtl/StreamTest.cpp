// Memory and file streams: positions, short reads, open and read errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "rtl/Classes.h"
#include "support/TempDir.h"

using namespace rtl;

namespace {

TEST(StreamTest, MemoryStream) {
    TMemoryStream s;
    s.WriteBuffer("hello", 5);
    EXPECT_EQ(s.Size(), 5);
    EXPECT_EQ(s.Position(), 5);
    s.SetPosition(7);  // writing past the end fills the gap with zeros
    s.WriteBuffer("!", 1);
    // The explicit length 8 is needed: built from the pointer alone, the string would end at the
    // first zero byte.
    EXPECT_EQ(s.Data(), std::string("hello\0\0!", 8));
    s.SetPosition(1);
    char buf[4] = {};
    s.ReadBuffer(buf, 4);
    EXPECT_EQ(std::string(buf, 4), "ello");
    // The offset counts from the end: 8 - 2 = 6, which leaves two bytes to read.
    EXPECT_EQ(s.Seek(-2, TSeekOrigin::soEnd), 6);
    // Read reports a short count, and then 0 at the end, without raising; ReadBuffer below treats
    // the same shortage as an error.
    EXPECT_EQ(s.Read(buf, 4), 2);
    EXPECT_EQ(s.Read(buf, 4), 0);
    s.SetPosition(6);
    EXPECT_THROW(s.ReadBuffer(buf, 3), EReadError);  // short read
    EXPECT_THROW(s.Seek(-1, TSeekOrigin::soBeginning), EStreamError);
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
}

class FileStreamTest : public ::testing::Test {
protected:
    std::string file() const { return dir_.File("data.bin"); }
    // gtest builds a new fixture object for each test, so each one works with its own TempDir
    // object.
    qw_test_support::TempDir dir_{"rtl_fs"};
};

TEST_F(FileStreamTest, CreateWriteReopenRead) {
    {
        // The inner blocks destroy each stream before the file is opened again.
        TFileStream out(file(), TFileMode::fmCreate);
        out.WriteBuffer("abcdef", 6);
    }
    {
        TFileStream rw(file(), TFileMode::fmOpenReadWrite);
        // Opening for read and write keeps the content, so only bytes 2 and 3 are replaced:
        // "abcdef" becomes "abXYef".
        rw.SetPosition(2);
        rw.WriteBuffer("XY", 2);
    }
    TFileStream in(file(), TFileMode::fmOpenRead);
    EXPECT_EQ(in.Size(), 6);
    char buf[6];
    in.ReadBuffer(buf, 6);
    EXPECT_EQ(std::string(buf, 6), "abXYef");
    EXPECT_THROW(in.ReadBuffer(buf, 1), EReadError);
    TMemoryStream m;
    m.LoadFromFile(file());
    EXPECT_EQ(m.Data(), "abXYef");
    // Loading leaves the position at the start, ready to read, whereas WriteBuffer leaves it
    // behind the last byte.
    EXPECT_EQ(m.Position(), 0);
}

TEST_F(FileStreamTest, OpenErrors) {
    const std::string missing = dir_.Path() + "/missing.txt";
    try {
        TFileStream f(missing, TFileMode::fmOpenRead);
        ADD_FAILURE();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Datei '" + missing + "' kann nicht geöffnet werden");
    }
    try {
        TFileStream f(dir_.Path(), TFileMode::fmOpenRead);  // a folder is no file
        ADD_FAILURE();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Datei '" + dir_.Path() + "' kann nicht geöffnet werden");
    }
    EXPECT_THROW(TFileStream(dir_.Path() + "/no/such/dir/x", TFileMode::fmCreate), EFCreateError);
    // Opening for read and write does not create a missing file, and it raises the open error, not
    // the create error.
    EXPECT_THROW(TFileStream(missing, TFileMode::fmOpenReadWrite), EFOpenError);
    // A named pipe without a writer would block a plain open: it is refused at once.
    const std::string fifo = dir_.Path() + "/pipe";
    // Mode 0600 lets the owner read the pipe, so missing permission is not the reason for the
    // refusal.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(TFileStream(fifo, TFileMode::fmOpenRead), EFOpenError);
    std::remove(fifo.c_str());
}

TEST(FileStreamReadError, RaisesEReadError) {
    // Address 0 of the own process is never mapped: reading it fails with EIO.
    TFileStream mem("/proc/self/mem", TFileMode::fmOpenRead);
    char buf[16];
    // Uses Read, not ReadBuffer: a device error has to raise even where a mere shortage of data
    // would only lower the count.
    EXPECT_THROW(mem.Read(buf, sizeof buf), EReadError);
}

// A stream that breaks down after its first bytes.
class FailingStream : public TMemoryStream {
public:
    // The first call delivers at most 3 bytes, here "a\nb". That moves the position to 3, so the
    // next call raises. The stream must be rewound before use, or the very first read would fail.
    int64_t Read(void* buffer, int64_t count) override {
        if (Position() > 0) throw EReadError("Stream-Lesefehler");
        return TMemoryStream::Read(buffer, count < 3 ? count : 3);
    }
};

TEST(FileStreamReadError, LoadKeepsListOnReadError) {
    TStringList list;
    list.Add("keep");
    int events = 0;
    list.OnChange = [&](TObject*) { ++events; };
    FailingStream s;
    s.WriteBuffer("a\nb\nc\n", 6);
    s.SetPosition(0);
    EXPECT_THROW(list.LoadFromStream(s), EReadError);
    // The line that arrived before the failure must not show up: the list may be changed, and its
    // events fired, only after the whole stream has been read.
    EXPECT_EQ(list.Lines(), std::vector<std::string>{"keep"});
    EXPECT_EQ(events, 0);
}

}  // namespace
