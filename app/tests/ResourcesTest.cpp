// Every picture and sound the program's sources name is in the program's Qt
// resources or in the built application folder, and loads.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Names the code builds from a pattern, with what it fills in.
const std::map<QString, QStringList>& patternExpansions()
{
    // Keys are the patterns exactly as scanSources cuts them out of the sources. With "3",
    // ":/Icons/bars%1.png" becomes ":/Icons/bars3.png". A pattern that has no key here lands in
    // unknownPatterns and fails the first test, so a new pattern in the sources needs its values
    // added.
    static const std::map<QString, QStringList> expansions{
        {QStringLiteral(":/Icons/bars%1.png"), {"0", "1", "2", "3", "4"}},
        // The assisted project window's tool bar: one icon per drawing tool it adds.
        {QStringLiteral(":/Icons/CAD_%1.png"), {"PolyLine"}},
        // The settings window's languages: the country of each.
        {QStringLiteral(":/Languages/flags/%1.png"), {"BR", "DE", "ES", "FR", "GB", "IT", "NL", "US"}},
    };
    return expansions;
}

struct NamedResources {
    std::set<QString> pictures;  // ":/..." paths
    std::set<QString> files;     // "Resources/..." paths in the application folder
    QStringList unknownPatterns;
};

NamedResources scanSources(const QString& root)
{
    // A match starts at ":/" and a folder of letters and cannot cross a double quote, "<", ")", an
    // apostrophe or a line end. That finds names in C++ strings, in the tags of .ui files and in
    // url(...) of style sheets, without their delimiters.
    static const QRegularExpression picture(QStringLiteral(":/[A-Za-z]+/[^\"<)'\\n]*\\.(png|gif|bmp|jpg)"));
    // The surrounding quotes are required but lie outside the capture, so the stored name starts
    // at "Resources/" and can be appended to the application folder.
    static const QRegularExpression file(QStringLiteral("\"(Resources/[^\"\\n]+\\.[a-z0-9]+)\""));
    NamedResources named;
    for (const char* folder : {"app", "core"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder),
                        {"*.cpp", "*.h", "*.ui", "*.qss"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Test sources name pictures and patterns for their own purposes, as this one does,
            // and would add entries that the program itself does not use.
            if (path.contains(QLatin1String("/tests/")))
                continue;
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto m = picture.globalMatch(text); m.hasNext();) {
                const QString name = m.next().captured(0);
                // A percent sign marks a name that is completed at run time and cannot be looked
                // up as it stands; it is replaced by its expansions or reported with the path of
                // the source that holds it.
                if (!name.contains(QLatin1Char('%'))) {
                    named.pictures.insert(name);
                    continue;
                }
                const auto expansion = patternExpansions().find(name);
                if (expansion == patternExpansions().end()) {
                    named.unknownPatterns << name + QStringLiteral(" (") + path + QLatin1Char(')');
                    continue;
                }
                for (const QString& value : expansion->second)
                    named.pictures.insert(name.arg(value));
            }
            for (auto m = file.globalMatch(text); m.hasNext();)
                named.files.insert(m.next().captured(1));
        }
    }
    return named;
}

class ProgramResources : public ::testing::Test {
protected:
    // The tree is scanned once for the whole suite, and the tests read the shared result without
    // changing it, so their order does not matter.
    static void SetUpTestSuite() { named = new NamedResources(scanSources(QStringLiteral(GPR_SOURCE_ROOT))); }
    static void TearDownTestSuite()
    {
        delete named;
        named = nullptr;
    }
    static NamedResources* named;
};
NamedResources* ProgramResources::named = nullptr;

TEST_F(ProgramResources, EveryPatternHasItsExpansions)
{
    EXPECT_TRUE(named->unknownPatterns.isEmpty()) << named->unknownPatterns.join(QStringLiteral(", ")).toStdString();
    // The scan finds what it should: a sanity floor, so a broken scan cannot pass.
    EXPECT_TRUE(named->pictures.count(QStringLiteral(":/Icons/led_green.png")));
    EXPECT_TRUE(named->files.count(QStringLiteral("Resources/Sounds/radar.wav")));
}

TEST_F(ProgramResources, EveryNamedPictureIsInTheResourcesAndLoads)
{
    QStringList missing;
    for (const QString& name : named->pictures) {
        QImageReader reader(name);
        const QImage image = reader.read();
        // A picture that decodes but is less than 8 pixels wide or high is reported as missing
        // too; for such a one the reader's error text need not describe a failure.
        if (image.isNull() || image.width() < 8 || image.height() < 8)
            missing << name + QStringLiteral(" (") + reader.errorString() + QLatin1Char(')');
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " of " << named->pictures.size() << " pictures missing: "
                                   << missing.join(QStringLiteral(", ")).toStdString();
}

TEST_F(ProgramResources, EveryNamedFileIsInTheApplicationFolder)
{
    QStringList missing;
    for (const QString& name : named->files) {
        QFile f(QStringLiteral(GPR_APP_FOLDER) + QLatin1Char('/') + name);
        if (!f.open(QIODevice::ReadOnly)) {
            missing << name;
            continue;
        }
        // A WAVE file begins with "RIFF", four bytes of length and then "WAVE", so 12 bytes are
        // enough and the second word sits at offset 8. A shorter file yields a shorter head and is
        // reported.
        const QByteArray head = f.read(12);
        if (name.endsWith(QLatin1String(".wav")) && !(head.startsWith("RIFF") && head.mid(8, 4) == "WAVE"))
            missing << name + QStringLiteral(" (not a WAVE file)");
    }
    EXPECT_TRUE(missing.isEmpty()) << "missing: " << missing.join(QStringLiteral(", ")).toStdString();
}

TEST_F(ProgramResources, TheAnimationHasFrames)
{
    QImageReader reader(QStringLiteral(":/Icons/ajax-loader.gif"));
    ASSERT_TRUE(reader.supportsAnimation()) << reader.errorString().toStdString();
    EXPECT_GT(reader.imageCount(), 1);
}

}  // namespace
