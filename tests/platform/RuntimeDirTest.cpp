// The private runtime folder of programs started without a desktop session.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/RuntimeDir.h"

namespace {

// XDG_RUNTIME_DIR unset for one test, restored afterwards.
class WithoutRuntimeDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied before unsetenv, since the pointer from getenv may dangle once the
        // variable is gone. hadOne_ tells a variable set to an empty value from one that was not
        // set at all.
        if (const char* v = std::getenv("XDG_RUNTIME_DIR"))
            saved_ = v, hadOne_ = true;
        ::unsetenv("XDG_RUNTIME_DIR");
        ASSERT_TRUE(base_.isValid());
        base = base_.path().toStdString();
        own = base + "/runtime-" + std::to_string(::getuid());
    }
    void TearDown() override
    {
        if (hadOne_)
            ::setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }
    static mode_t Mode(const std::string& dir)
    {
        // lstat judges a link itself, not its target. The mask drops the file type, and a missing
        // path gives 0, which ASessionsFolderIsKept relies on.
        struct stat st {};
        return ::lstat(dir.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    std::string base, own;

private:
    QTemporaryDir base_;
    std::string saved_;
    bool hadOne_ = false;
};

int warnings = 0;
void CountWarnings(QtMsgType type, const QMessageLogContext&, const QString&) { warnings += type == QtWarningMsg; }

TEST_F(WithoutRuntimeDir, QtFindsAPrivateFolderAndSaysNothing)
{
    EXPECT_EQ(EnsurePrivateRuntimeDir(base), own);
    EXPECT_EQ(Mode(own), mode_t(0700));
    warnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(CountWarnings);
    // Qt takes this location from XDG_RUNTIME_DIR and warns when it is unset or the folder's
    // permissions are wrong, so silence shows that the call above also set the variable.
    const QString used = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(used.toStdString(), own);
    // The next start finds its folder again.
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(EnsurePrivateRuntimeDir(base), own);
}

TEST_F(WithoutRuntimeDir, AFolderOthersMayEnterOrALinkIsNotUsed)
{
    // QTemporaryDir makes its folder with mode 0700, so in variant 1 the mode gives no ground for
    // refusal, only the link does.
    QTemporaryDir elsewhere;
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        ::unsetenv("XDG_RUNTIME_DIR");
        ::rmdir(own.c_str());
        ::unlink(own.c_str());
        if (variant == 0) {
            ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
            // The umask can cut the mode given to mkdir; chmod sets exactly 0755.
            ASSERT_EQ(::chmod(own.c_str(), 0755), 0);
        } else {
            ASSERT_EQ(::symlink(elsewhere.path().toStdString().c_str(), own.c_str()), 0);
        }
        const std::string used = EnsurePrivateRuntimeDir(base);
        EXPECT_NE(used, own);
        // rfind with position 0 looks only at the start, so this is a prefix test: for user 1000
        // the name begins with runtime-1000-.
        EXPECT_EQ(used.rfind(own + "-", 0), 0u) << used;
        EXPECT_EQ(Mode(used), mode_t(0700));
        EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), used);
        struct stat st {};   // left as it was
        ASSERT_EQ(::lstat(own.c_str(), &st), 0);
        EXPECT_TRUE(variant == 0 ? (st.st_mode & 07777) == 0755 : S_ISLNK(st.st_mode));
    }
}

TEST_F(WithoutRuntimeDir, ASessionsFolderIsKept)
{
    ::setenv("XDG_RUNTIME_DIR", "/run/user/4711", 1);
    EXPECT_EQ(EnsurePrivateRuntimeDir(base), "/run/user/4711");
    EXPECT_EQ(Mode(own), mode_t(0));   // nothing made
}

}   // namespace
