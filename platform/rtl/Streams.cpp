// Memory and file streams.
#include "rtl/Classes.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

// ---- TStream ----------------------------------------------------------------------
int64_t TStream::Size() {
    // The size is found by moving to the end, so the old position is kept and restored for a
    // caller in the middle of reading.
    const int64_t pos = Seek(0, TSeekOrigin::soCurrent);
    const int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(pos, TSeekOrigin::soBeginning);
    return size;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
    // A count of 0 succeeds without calling Read, and a negative one is an error. When the stream
    // ends early, the bytes read so far are already in the buffer and the position has moved.
    if (count < 0 || (count > 0 && Read(buffer, count) != count)) throw EReadError("Stream-Lesefehler");
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
    if (count < 0 || (count > 0 && Write(buffer, count) != count)) throw EWriteError("Stream-Schreibfehler");
}

// ---- TMemoryStream ------------------------------------------------------------------
int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    const int64_t size = static_cast<int64_t>(data_.size());
    // The position may lie beyond the end after a Seek; that reads as the end of the data, not as
    // an error.
    if (count <= 0 || pos_ >= size) return 0;
    // Compares with the bytes left instead of adding to the position, which could overflow. With
    // 10 bytes, position 8 and count 5, it copies 2.
    const int64_t n = count < size - pos_ ? count : size - pos_;
    std::memcpy(buffer, data_.data() + pos_, static_cast<std::size_t>(n));
    pos_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    // The first test must come before the addition, because signed overflow is undefined.
    if (pos_ > INT64_MAX - count || static_cast<uint64_t>(pos_ + count) > data_.max_size())
        throw EWriteError("Stream-Schreibfehler");
    const auto end = static_cast<std::size_t>(pos_ + count);
    // Growing also fills a gap left by seeking past the end: with 3 bytes and position 5, writing
    // 2 gives 7 bytes, of which 3 and 4 are zero. Writing inside the data overwrites it and keeps
    // the length.
    if (end > data_.size()) data_.resize(end, '\0');
    std::memcpy(data_.data() + pos_, buffer, static_cast<std::size_t>(count));
    pos_ += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    int64_t base = 0;
    switch (origin) {
        case TSeekOrigin::soBeginning: base = 0; break;
        case TSeekOrigin::soCurrent: base = pos_; break;
        case TSeekOrigin::soEnd: base = static_cast<int64_t>(data_.size()); break;
    }
    // `base` is never negative, so only a positive offset can overflow. A refused move leaves the
    // position as it was; a move past the end is allowed.
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset))
        throw EStreamError("Ungültige Stream-Position");
    pos_ = base + offset;
    return pos_;
}

void TMemoryStream::Clear() {
    data_.clear();
    pos_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
    TFileStream file(fileName, TFileMode::fmOpenRead);
    const int64_t size = file.Size();
    // Reads into a separate string first, so that an error while opening or reading leaves the old
    // data and position in place.
    std::string data(static_cast<std::size_t>(size), '\0');
    file.ReadBuffer(data.data(), size);
    data_ = std::move(data);
    pos_ = 0;
}

// ---- TFileStream ----------------------------------------------------------------------
TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : name_(fileName) {
    // Non-blocking open, so that a named pipe cannot stall the caller; only regular
    // files are accepted (a folder, pipe or device is reported as not openable).
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
        case TFileMode::fmOpenRead: flags |= O_RDONLY; break;
        case TFileMode::fmOpenReadWrite: flags |= O_RDWR; break;
        // Creating empties an existing file and also allows reading back what was written.
        case TFileMode::fmCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    do {
        // The process umask still reduces the 0666 permissions. A signal may interrupt the open,
        // hence the repetition.
        fd_ = ::open(fileName.c_str(), flags, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ >= 0) {
        struct stat st {};
        // Checks the open descriptor rather than the name, so the answer applies to the very file
        // that was opened.
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd_);
            fd_ = -1;
        } else {
            ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
        }
    }
    // Reached both for a failed open and for a refused file type. The descriptor is already closed
    // in the second case, because the destructor doesn't run when a constructor throws.
    if (fd_ < 0) {
        if (mode == TFileMode::fmCreate) throw EFCreateError("Datei '" + fileName + "' kann nicht erstellt werden");
        throw EFOpenError("Datei '" + fileName + "' kann nicht geöffnet werden");
    }
}

TFileStream::~TFileStream() {
    if (fd_ >= 0) ::close(fd_);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
    int64_t done = 0;
    auto* p = static_cast<char*>(buffer);
    // The system may deliver less than requested, so the loop goes on until `count` bytes or the
    // end of the file. A result below `count` therefore means the end was reached, which
    // ReadBuffer turns into an error.
    while (done < count) {
        // Requests are cut to 1 GiB because a single system call transfers only a limited amount.
        const std::size_t chunk = static_cast<std::size_t>(count - done < (1 << 30) ? count - done : (1 << 30));
        ssize_t n = ::read(fd_, p + done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw EReadError("Fehler beim Lesen der Datei '" + name_ + "'");
        }
        if (n == 0) break;
        done += n;
    }
    return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    int64_t done = 0;
    const auto* p = static_cast<const char*>(buffer);
    while (done < count) {
        const std::size_t chunk = static_cast<std::size_t>(count - done < (1 << 30) ? count - done : (1 << 30));
        ssize_t n = ::write(fd_, p + done, chunk);
        if (n < 0) {
            // An interrupted call wrote nothing, so the same chunk is tried again; a partial write
            // continues after the bytes already written.
            if (errno == EINTR) continue;
            throw EWriteError("Fehler beim Schreiben der Datei '" + name_ + "'");
        }
        if (n == 0) break;
        done += n;
    }
    return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
    int whence = SEEK_SET;
    if (origin == TSeekOrigin::soCurrent) whence = SEEK_CUR;
    else if (origin == TSeekOrigin::soEnd) whence = SEEK_END;
    off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
    // The system refuses positions before the start but accepts ones past the end; a later write
    // there leaves a gap that reads as zeros, as in TMemoryStream.
    if (r < 0) throw EStreamError("Ungültige Stream-Position in Datei '" + name_ + "'");
    return static_cast<int64_t>(r);
}

}  // namespace rtl
