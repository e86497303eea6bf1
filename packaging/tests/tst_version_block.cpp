/*
 * Reads a compiled resource file and checks the version block and icon inside it. The setup splits
 * the file into a flat list of resources, then parses the version resource into a tree of nodes.
 * The tests only read these two members, finding resources by type and name and nodes by key. The
 * expected values come from macros set by the build and, for the icon, from the .ico file itself.
 */
#include <QFile>
#include <QTest>
#include <QVersionNumber>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <optional>

// The Windows program file's resources as the MinGW resource compiler wrote them: the version
// block's numbers and strings, and the icon it carries.
class TestVersionBlock : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void oneResourceOfEachKind_data();
    void oneResourceOfEachKind();
    void fixedInfoGivesTheVersionAndAProgram();
    void strings_data();
    void strings();
    void stringTableIsTheDeclaredTranslation();
    void iconIsTheIcoImage();

private:
    // One node of a version block: a key, a value and the nodes inside it.
    struct Node {
        QString key;
        quint16 type = 0; // 1: text, 0: binary
        // Raw bytes; for text this is little-endian UTF-16, decoded by utf16() where it is needed.
        QByteArray value;
        QList<Node> children;
        const Node *child(const QString &name) const;
    };
    // The type and name are ordinals, or -1 where the file holds a string instead.
    struct Resource {
        int type = 0;
        int name = 0;
        QByteArray data;
    };

    // Filled only during the setup. find() returns pointers into this list, so it must not grow
    // while one is in use.
    QList<Resource> resources;
    Node version;

    const Resource *find(int type, std::optional<int> name = std::nullopt) const;
    const Node *stringTable() const;
};

namespace {

// The numbers of Windows' RT_ICON, RT_GROUP_ICON and RT_VERSION, as no Windows header is included
// here.
constexpr int kRtIcon = 3;
constexpr int kRtGroupIcon = 14;
constexpr int kRtVersion = 16;

quint16 u16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8. Offsets count from the start of the
// array, so the structure being read must itself start on such a bound.
qsizetype align4(qsizetype at)
{
    return (at + 3) & ~qsizetype(3);
}

// A UTF-16 text ending at a null character or at `end`; `at` moves past the null.
QString utf16(const QByteArray &bytes, qsizetype &at, qsizetype end)
{
    QString text;
    // Needs two whole bytes before the end, so a text without a null stops there and an odd last
    // byte is not read.
    while (at + 1 < end) {
        const quint16 c = u16(bytes, at);
        at += 2;
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}

// A resource's type or name: an ordinal (0xFFFF, number) or a string, which the program file
// does not use and is read as -1.
int ordinal(const QByteArray &bytes, qsizetype &at, qsizetype end)
{
    if (u16(bytes, at) == 0xFFFF) {
        const int id = u16(bytes, at + 2);
        at += 4;
        return id;
    }
    // Called only to move the position past the string; the text itself is dropped.
    utf16(bytes, at, end);
    return -1;
}

} // namespace

const TestVersionBlock::Node *TestVersionBlock::Node::child(const QString &name) const
{
    // The key must match exactly, case included. A missing key gives null, which callers check
    // before use.
    for (const Node &node : children) {
        if (node.key == name)
            return &node;
    }
    return nullptr;
}

void TestVersionBlock::initTestCase()
{
    QFile file(QStringLiteral(SORAVIN_RES_FILE));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray res = file.readAll();

    // A .res file is a run of entries: sizes, type, name, flags, then the data.
    qsizetype at = 0;
    while (at + 8 <= res.size()) {
        const quint32 dataSize = u32(res, at);
        const quint32 headerSize = u32(res, at + 4);
        // 16 bytes are the two sizes plus a type and a name of 4 bytes each, the least a header
        // can hold. The sum is made in 64 bits, so large sizes from the file cannot wrap around
        // and pass.
        QVERIFY(headerSize >= 16 && quint64(at) + headerSize + dataSize <= quint64(res.size()));
        qsizetype field = at + 8;
        const qsizetype headerEnd = at + headerSize;
        Resource resource;
        resource.type = ordinal(res, field, headerEnd);
        resource.name = ordinal(res, field, headerEnd);
        resource.data = res.mid(headerEnd, dataSize);
        if (dataSize != 0) // the empty entry that opens the file
            resources.append(resource);
        // The padding after the data is not counted in its size: a 32-byte header with 21 bytes of
        // data ends at 53, and the next entry starts at 56.
        at = align4(headerEnd + dataSize);
    }

    const Resource *block = find(kRtVersion);
    QVERIFY(block);
    // wLength, wValueLength, wType, the key, then value and children, each on 4-byte bounds.
    std::function<Node(const QByteArray &, qsizetype)> parse = [&](const QByteArray &bytes,
                                                                   qsizetype start) {
        Node node;
        // A node's length covers its header, key, value and children, so this is the bound for
        // everything read below.
        const qsizetype end = start + u16(bytes, start);
        const quint16 valueLength = u16(bytes, start + 2);
        node.type = u16(bytes, start + 4);
        qsizetype pos = start + 6;
        node.key = utf16(bytes, pos, end);
        // For the root, 6 bytes of header and 32 of key, null included, end at 38, so the value
        // starts at 40.
        pos = align4(pos);
        // The length of a text value counts 16-bit characters and that of a binary one counts
        // bytes, so 6 characters take 12 bytes.
        const qsizetype valueBytes = node.type == 1 ? valueLength * 2 : valueLength;
        node.value = bytes.mid(pos, qMin(valueBytes, end - pos));
        // Advances by the declared length even if the value was cut short above; the position is
        // then past the end and no children are read.
        pos = align4(pos + valueBytes);
        while (pos + 6 <= end) {
            const quint16 length = u16(bytes, pos);
            // A zero length would leave the position where it is and the loop would never end.
            if (length == 0)
                break;
            // The lambda captures itself by reference through the std::function, which is what
            // lets it recurse.
            node.children.append(parse(bytes, pos));
            pos = align4(pos + length);
        }
        return node;
    };
    version = parse(block->data, 0);
    QCOMPARE(version.key, QStringLiteral("VS_VERSION_INFO"));
}

const TestVersionBlock::Resource *TestVersionBlock::find(int type, std::optional<int> name) const
{
    for (const Resource &resource : resources) {
        // Without a name, the first resource of the type is returned.
        if (resource.type == type && (!name || resource.name == *name))
            return &resource;
    }
    return nullptr;
}

const TestVersionBlock::Node *TestVersionBlock::stringTable() const
{
    const Node *info = version.child(QStringLiteral("StringFileInfo"));
    // Null also when there are several tables, so that a test never picks one of them by chance.
    return info && info->children.size() == 1 ? &info->children.first() : nullptr;
}

void TestVersionBlock::oneResourceOfEachKind_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("version block") << kRtVersion;
    QTest::newRow("icon group") << kRtGroupIcon;
    QTest::newRow("icon image") << kRtIcon;
}

void TestVersionBlock::oneResourceOfEachKind()
{
    QFETCH(int, type);
    // Exactly one of each also means that find() by type alone has only one possible answer.
    const auto count = std::count_if(resources.begin(), resources.end(),
                                     [&](const Resource &r) { return r.type == type; });
    QCOMPARE(count, 1);
}

void TestVersionBlock::fixedInfoGivesTheVersionAndAProgram()
{
    const QByteArray &fixed = version.value;
    // 13 fields of 4 bytes. The check also keeps the reads below, up to offset 36, inside the
    // value.
    QCOMPARE(fixed.size(), 52);
    QCOMPARE(u32(fixed, 0), 0xFEEF04BDu); // the structure's signature
    const QVersionNumber expected = QVersionNumber::fromString(QStringLiteral(SORAVIN_VERSION));
    // Two 16-bit parts to a word: version 1.2.3 gives 0x00010002 here and 0x00030000 below, the
    // fourth part being 0.
    const quint32 high = quint32(expected.majorVersion()) << 16 | quint32(expected.minorVersion());
    const quint32 low = quint32(expected.microVersion()) << 16;
    QCOMPARE(u32(fixed, 8), high); // file version
    QCOMPARE(u32(fixed, 12), low);
    QCOMPARE(u32(fixed, 16), high); // product version
    QCOMPARE(u32(fixed, 20), low);
    QCOMPARE(u32(fixed, 28), 0u);       // no flags: not a debug, patched or pre-release build
    QCOMPARE(u32(fixed, 32), 0x40004u); // Windows NT, 32-bit API
    QCOMPARE(u32(fixed, 36), 1u);       // an application
}

void TestVersionBlock::strings_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    const QString url = QStringLiteral(SORAVIN_PUBLISHER_URL);
    const QString name = QStringLiteral(SORAVIN_NAME);
    QTest::newRow("file version") << "FileVersion" << QStringLiteral(SORAVIN_VERSION);
    QTest::newRow("product version") << "ProductVersion" << QStringLiteral(SORAVIN_VERSION);
    QTest::newRow("product name") << "ProductName" << name;
    QTest::newRow("internal name") << "InternalName" << name;
    QTest::newRow("description") << "FileDescription" << QStringLiteral(SORAVIN_DESCRIPTION);
    QTest::newRow("file name") << "OriginalFilename" << QStringLiteral("soravin.exe");
    QTest::newRow("publisher") << "CompanyName" << url;
    QTest::newRow("copyright holder") << "LegalCopyright" << url;
    QTest::newRow("trademarks holder") << "LegalTrademarks" << url;
}

void TestVersionBlock::strings()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const Node *table = stringTable();
    QVERIFY(table);
    const Node *entry = table->child(key);
    QVERIFY2(entry, qPrintable(key));
    QCOMPARE(entry->type, 1);
    qsizetype at = 0;
    // Decoding stops at the null, so the result is the same whether or not the value's length
    // counts it.
    QCOMPARE(utf16(entry->value, at, entry->value.size()), value);
}

// Windows looks up the strings under the language and code page that Translation names.
void TestVersionBlock::stringTableIsTheDeclaredTranslation()
{
    const Node *table = stringTable();
    QVERIFY(table);
    const Node *varInfo = version.child(QStringLiteral("VarFileInfo"));
    QVERIFY(varInfo);
    const Node *translation = varInfo->child(QStringLiteral("Translation"));
    QVERIFY(translation);
    QCOMPARE(translation->value.size(), 4);
    // Four hex digits of language, then four of code page: 0x0409 and 0x04B0 give "040904b0". The
    // digits come out in lower case, hence toLower() on the table's key.
    const QString key = QStringLiteral("%1%2")
                            .arg(u16(translation->value, 0), 4, 16, QLatin1Char('0'))
                            .arg(u16(translation->value, 2), 4, 16, QLatin1Char('0'));
    QCOMPARE(table->key.toLower(), key);
}

void TestVersionBlock::iconIsTheIcoImage()
{
    QFile file(QStringLiteral(SORAVIN_ICO_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    QVERIFY(ico.size() > 22);
    // Offset 18 is the image offset field of the first entry, 6 + 12. With a single image,
    // everything from there to the end of the file belongs to it.
    const QByteArray image = ico.mid(u32(ico, 18)); // the .ico's one image

    const Resource *group = find(kRtGroupIcon);
    QVERIFY(group);
    const QByteArray &dir = group->data;
    // An entry here has 14 bytes and not the 16 of an .ico file, because it ends in a 2-byte
    // resource number instead of a 4-byte file offset.
    QCOMPARE(dir.size(), 6 + 14);
    QCOMPARE(u16(dir, 2), 1); // icons
    QCOMPARE(u16(dir, 4), 1); // one image
    QCOMPARE(uchar(dir[6]), 32);
    QCOMPARE(uchar(dir[7]), 32);
    QCOMPARE(uchar(dir[8]), 0); // 256 colours
    QCOMPARE(u16(dir, 12), 8);  // bits per pixel
    QCOMPARE(u32(dir, 14), quint32(image.size()));

    // The number at 6 + 12 is the name of the icon resource, which ties the group to its image.
    const Resource *icon = find(kRtIcon, u16(dir, 18));
    QVERIFY(icon);
    QVERIFY(icon->data == image);
}

// No application object is created; the tests use only files and plain values.
QTEST_APPLESS_MAIN(TestVersionBlock)
#include "tst_version_block.moc"
