// What an import takes from the files and folders the user chose: videos and
// their subtitles only, never through a link to a folder or out of bounds,
// never a device or pipe, within a depth and a count, and a summary of what
// stayed out and why. Subtitles arrive as our own SubRip or not at all.
#include "LibraryTestFixture.h"
#include "TestSupport.h"
#include "library/CopyRequest.h"
#include "library/FileCopier.h"
#include "library/ImportSession.h"
#include "library/SubtitleImport.h"
#include "media/SubtitleParser.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool link(const QString &target, const QString &path)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) ==
           0;
}

const QByteArray kCues =
    "1\r\n00:00:00,500 --> 00:00:01,500\r\n<font color=\"red\">Hello</font>\r\n"
    "\r\n2\r\n00:00:02,000 --> 00:00:03,000\r\n<i>there</i>\r\n";

} // namespace

class TestImportRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each entry of a hostile folder, and where it ends up.
    void listingKeepsToWhatWasChosen()
    {
        LibraryTestFixture fixture;
        QTemporaryDir source;
        QDir d(source.path());
        QVERIFY(d.mkpath(QStringLiteral("inner")));
        QVERIFY(writeFile(d.filePath("clip.mp4"), "video"));
        QVERIFY(writeFile(d.filePath("inner/deep.mkv"), "video"));
        QVERIFY(writeFile(d.filePath("notes.txt"), "text"));
        QVERIFY(writeFile(d.filePath("other.mp4"), "video"));
        QVERIFY(link(QStringLiteral("."), d.filePath("loop")));
        QVERIFY(link(QStringLiteral("/"), d.filePath("root")));
        QVERIFY(link(QStringLiteral("/proc"), d.filePath("proc")));
        QVERIFY(link(QStringLiteral("/proc/self/environ"), d.filePath("environ.mp4")));
        QVERIFY(link(QStringLiteral("/dev/zero"), d.filePath("zero.mp4")));
        QVERIFY(link(QStringLiteral("missing.mp4"), d.filePath("dangling.mp4")));
        QVERIFY(link(d.filePath("other.mp4"), d.filePath("linked.mp4")));
        QVERIFY(writeFile(fixture.folder() + QStringLiteral("/kept.mp4"), "video"));
        QVERIFY(link(fixture.folder() + QStringLiteral("/kept.mp4"), d.filePath("library.mp4")));
        QCOMPARE(mkfifo(QFile::encodeName(d.filePath("pipe.mp4")).constData(), 0600), 0);

        const ImportSession::Listing listing = ImportSession::list(fixture.location(), {d.path()});
        QStringList videos;
        for (const QString &video : listing.videos)
            videos << d.relativeFilePath(video);
        // The one link taken leads to a regular file outside the library.
        QCOMPARE(videos, (QStringList{"clip.mp4", "inner/deep.mkv", "linked.mp4", "other.mp4"}));
        QCOMPARE(listing.report.notVideos, QStringList{"notes.txt"});
        QStringList links = listing.report.names(ImportReport::Link);
        links.sort();
        QCOMPARE(links, (QStringList{"dangling.mp4", "environ.mp4", "library.mp4", "loop", "proc",
                                     "root", "zero.mp4"}));
        QCOMPARE(listing.report.names(ImportReport::NotRegularFile), QStringList{"pipe.mp4"});
        QCOMPARE(listing.report.summary(),
                 QStringLiteral("0 imported, 1 skipped: not a video, 7 skipped: a link, "
                                "1 skipped: not a regular file"));
    }

    // Folders deeper than the bound are named, not walked; the library's own
    // folder is never listed into itself.
    void depthAndLibraryFolder()
    {
        LibraryTestFixture fixture;
        QTemporaryDir source;
        QString path = source.path();
        for (int level = 0; level <= ImportSession::kMaxDepth + 2; ++level) {
            path += QStringLiteral("/l%1").arg(level);
            QVERIFY(QDir().mkpath(path));
            QVERIFY(writeFile(path + QStringLiteral("/v.mp4"), "video"));
        }
        const ImportSession::Listing deep =
            ImportSession::list(fixture.location(), {source.path()});
        QCOMPARE(deep.videos.size(), ImportSession::kMaxDepth);
        QCOMPARE(deep.report.names(ImportReport::TooDeep),
                 QStringList{QStringLiteral("l%1").arg(ImportSession::kMaxDepth)});

        const ImportSession::Listing own =
            ImportSession::list(fixture.location(), {fixture.base()});
        QCOMPARE(own.report.names(ImportReport::LibraryFolder), QStringList{"My Library"});
    }

    // 50,000 files that are no videos: none is handed on, all are counted,
    // and a listing stops at its bound.
    void manyNonVideos()
    {
        LibraryTestFixture fixture;
        QTemporaryDir source;
        const QByteArray folder = QFile::encodeName(source.path());
        for (int i = 0; i < 50000; ++i) {
            const QByteArray name = folder + "/n" + QByteArray::number(i) + ".txt";
            const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        QVERIFY(writeFile(source.filePath("clip.mp4"), "video"));
        const ImportSession::Listing listing =
            ImportSession::list(fixture.location(), {source.path()});
        QCOMPARE(listing.videos.size(), 1);
        QCOMPARE(listing.report.notVideos.size(), 50000);
        QCOMPARE(listing.report.summary(),
                 QStringLiteral("0 imported, 50000 skipped: not a video"));

        const ImportSession::Listing twice =
            ImportSession::list(fixture.location(), {source.path(), source.path(), source.path()});
        QCOMPARE(twice.report.names(ImportReport::OverLimit).size(), 1);
        QVERIFY(twice.report.notVideos.size() <= ImportSession::kMaxEntries);
    }

    // Subtitles beside a video: links never, oversized and overfull ones
    // refused with their name and reason, the rest kept.
    void subtitlesBesideAVideo()
    {
        LibraryTestFixture fixture;
        QTemporaryDir source;
        QDir d(source.path());
        QVERIFY(writeFile(d.filePath("clip.mp4"), "video"));
        QVERIFY(writeFile(d.filePath("secret"), "-----BEGIN OPENSSH PRIVATE KEY-----\n"));
        QVERIFY(link(d.filePath("secret"), d.filePath("clip.srt")));
        QVERIFY(link(QStringLiteral("/etc/shadow"), d.filePath("clip.fr.srt")));
        QVERIFY(link(fixture.folder() + QStringLiteral("/library.db"), d.filePath("clip.de.srt")));
        QVERIFY(writeFile(d.filePath("clip.en.srt"), kCues));
        {
            QFile big(d.filePath("clip.es.srt"));
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(SubtitleParser::kMaxFileBytes + 1));
        }
        QByteArray many;
        for (int i = 0; i <= SubtitleParser::kMaxCues; ++i)
            many += "00:00:01,000 --> 00:00:02,000\nx\n\n";
        QVERIFY(writeFile(d.filePath("clip.it.srt"), many));

        const ImportSession::Listing listing = ImportSession::list(fixture.location(), {d.path()});
        QCOMPARE(listing.videos, QStringList{d.filePath("clip.mp4")});
        const SubtitleFiles kept = listing.subtitles.value(d.filePath("clip.mp4"));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().path, d.filePath("clip.en.srt"));
        QStringList links = listing.report.names(ImportReport::SubtitleLink);
        links.sort();
        QCOMPARE(links, (QStringList{"clip.de.srt", "clip.fr.srt", "clip.srt"}));
        QCOMPARE(listing.report.names(ImportReport::SubtitleTooLarge), QStringList{"clip.es.srt"});
        QCOMPARE(listing.report.names(ImportReport::SubtitleTooManyCues),
                 QStringList{"clip.it.srt"});
        QVERIFY(listing.report.details().contains(
            QStringLiteral("clip.es.srt: a subtitle over 10 MiB")));
    }

    // The copier holds the same rules whoever asks it.
    void copierRefusesWhatTheListingRefuses_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("error");
        QTest::newRow("link to a device")
            << "/dev/zero" << int(CopyRequest::FollowLinks) << int(FileCopier::SourceRefused);
        QTest::newRow("link into /proc") << "/proc/self/status" << int(CopyRequest::FollowLinks)
                                         << int(FileCopier::SourceRefused);
        QTest::newRow("link to a folder")
            << "/" << int(CopyRequest::FollowLinks) << int(FileCopier::SourceRefused);
        QTest::newRow("link into the library")
            << "@library.db" << int(CopyRequest::FollowLinks) << int(FileCopier::SourceRefused);
        QTest::newRow("subtitle through a link")
            << "@secret" << int(CopyRequest::RewriteSubtitle) << int(FileCopier::SourceRefused);
        QTest::newRow("a pipe") << "|" << int(CopyRequest::FollowLinks)
                                << int(FileCopier::SourceRefused);
        QTest::newRow("subtitle without cues")
            << "=secret" << int(CopyRequest::RewriteSubtitle) << int(FileCopier::SubtitleRefused);
    }

    void copierRefusesWhatTheListingRefuses()
    {
        QFETCH(QString, target);
        QFETCH(int, flags);
        QFETCH(int, error);
        LibraryTestFixture fixture;
        QTemporaryDir source;
        QVERIFY(writeFile(source.filePath("secret"), "not cues at all\n"));
        const QString path = source.filePath("source.srt");
        if (target == QLatin1String("|"))
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (target.startsWith(QLatin1Char('=')))
            QVERIFY(QFile::copy(source.filePath(target.mid(1)), path));
        else if (target == QLatin1String("@library.db"))
            QVERIFY(link(fixture.folder() + QStringLiteral("/library.db"), path));
        else if (target.startsWith(QLatin1Char('@')))
            QVERIFY(link(source.filePath(target.mid(1)), path));
        else
            QVERIFY(link(target, path));

        // As the library's imports make it.
        FileCopier copier(fixture.location());
        QSignalSpy errors(&copier, &FileCopier::error);
        QSignalSpy done(&copier, &FileCopier::done);
        const QString destination = source.filePath("copy.srt");
        QVERIFY(copier.copy(path, destination, CopyRequest::Flags(flags)) >= 0);
        QVERIFY(done.wait(20000));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(int(errors.first().at(1).value<FileCopier::Error>()), error);
        QVERIFY(!QFileInfo::exists(destination));
    }

    // The library's copy of a subtitle is written by us from the cues.
    void subtitleCopyIsOurOwnSubRip()
    {
        QTemporaryDir source;
        QVERIFY(writeFile(source.filePath("Clip.en.vtt"),
                          "WEBVTT\n\n00:00.500 --> 00:01.500\n<c.red>Hello</c>\n"));
        QVERIFY(writeFile(source.filePath("Clip.en.srt"), kCues));
        const SubtitleFiles files = SubtitleFile::besideVideo(source.filePath("Clip.mp4"));
        QCOMPARE(files.size(), 2);
        const QList<CopyRequest> copies =
            SubtitleImport::copiesFor(files, source.filePath("out/Clip-1.mp4"));
        // One SubRip per language, the first file of it.
        QCOMPARE(copies.size(), 1);
        QCOMPARE(QFileInfo(copies.first().destination).fileName(), QStringLiteral("Clip-1.en.srt"));
        QVERIFY(copies.first().flags.testFlag(CopyRequest::RewriteSubtitle));

        QVERIFY(QDir(source.path()).mkdir(QStringLiteral("out")));
        FileCopier copier;
        QSignalSpy done(&copier, &FileCopier::done);
        copier.copy(copies.first().source, copies.first().destination, copies.first().flags);
        QVERIFY(done.wait(20000));
        QFile copy(copies.first().destination);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        const QByteArray bytes = copy.readAll();
        QVERIFY(bytes.startsWith("1\n00:00:00,500 --> 00:00:01,500\nHello\n"));
        QVERIFY(!bytes.contains("font"));
    }
};

QTEST_GUILESS_MAIN(TestImportRules)
#include "tst_importrules.moc"
