/*
 * Feeds XML to TXmlDocument as bytes, as UTF-8 text and as files, then checks the tree through
 * TXmlNode handles, XPath selections and the serialised form. A load returns a bool, and the
 * reason for a failure is read from ParseError() on the same document afterwards. Source literals
 * are UTF-8, so expected bytes in another code page are produced with EncodeToCodePage. Later
 * tests cover editing rules, entity handling and the limits on document size and expansion.
 */
#include "platform/XmlDom.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/CodePage.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// Encodes UTF-8 as UTF-16, low byte first, behind the byte order mark FF FE. The input must be
// complete UTF-8, because the bytes following a lead byte are read without a length check. A
// four-byte sequence would be taken for a three-byte one.
std::string Utf16Le(std::string_view asciiOrUtf8) {
    // Enough for the test texts: UTF-8 decoded to code points below U+10000.
    std::string out = "\xFF\xFE";
    for (std::size_t i = 0; i < asciiOrUtf8.size();) {
        unsigned char c = static_cast<unsigned char>(asciiOrUtf8[i]);
        unsigned cp = 0;
        int len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else {
            cp = c & 0x0F;
            len = 3;
        }
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(asciiOrUtf8[i + k]) & 0x3F);
        // For "银" the UTF-8 bytes E9 93 B6 give 9, then 0x253, then 0x94F6, which is written as F6
        // 94.
        out += static_cast<char>(cp & 0xFF);
        out += static_cast<char>(cp >> 8);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// A file in the temporary folder, removed when the test ends.
struct TTempFile {
    fs::path Path;
    // The process id in the name keeps test programs that run at the same time from sharing a
    // file.
    TTempFile(const std::string& name, const std::string& content)
        : Path(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        // The unnamed stream is destroyed at the end of this statement, so the content is flushed
        // and the file closed before a test opens it.
        std::ofstream(Path, std::ios::binary) << content;
    }
    ~TTempFile() { fs::remove(Path); }
};

// In the code page cases only the part after the declaration goes through EncodeToCodePage, as the
// declaration is plain ASCII and has the same bytes there. UTF-16 differs for ASCII too, so that
// case converts declaration and body together.
TEST(XmlDom, ParsesEveryDeclaredEncoding) {
    const std::string caption = "银行帐户";
    const std::string body = "<Form Caption=\"" + caption + "\"><btnOk Caption=\"确定\"/></Form>";
    struct TCase {
        const char* What;
        std::string Bytes;
        std::string Caption;
    } cases[] = {
        {"GB2312", "<?xml version=\"1.0\" encoding=\"GB2312\"?>" + EncodeToCodePage(body, 936), caption},
        {"gb2312 with a GBK-only character",
         "<?xml version=\"1.0\" encoding=\"gb2312\"?>" + EncodeToCodePage("<Form Caption=\"朱镕基\"/>", 936),
         "朱镕基"},
        {"GBK", "<?xml version='1.0' encoding='GBK'?>" + EncodeToCodePage(body, 936), caption},
        {"Big5",
         "<?xml version=\"1.0\" encoding=\"Big5\"?>" + EncodeToCodePage("<Form Caption=\"銀行帳戶\"/>", 950),
         "銀行帳戶"},
        {"UTF-8 without declaration", body, caption},
        {"UTF-8 with mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body, caption},
        {"UTF-16 with mark", Utf16Le("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + body), caption},
    };
    for (const TCase& c : cases) {
        TXmlDocument doc;
        ASSERT_TRUE(doc.LoadXml(c.Bytes)) << c.What << ": " << doc.ParseError().Text();
        EXPECT_EQ(doc.DocumentElement().GetAttribute("Caption"), c.Caption) << c.What;
    }
}

// LoadXmlUtf8 ignores the declared encoding when it reads but keeps it for output: Encoding()
// still answers GB2312, and Xml() holds the name in code page 936 bytes.
TEST(XmlDom, Utf8TextIsReadWhateverTheDeclarationSays) {
    TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXmlUtf8("<?xml version=\"1.0\" encoding=\"GB2312\"?><Root Name=\"张三\"/>"));
    EXPECT_EQ(doc.DocumentElement().GetAttribute("Name"), "张三");
    EXPECT_EQ(doc.Encoding(), "GB2312");
    EXPECT_NE(doc.Xml().find(EncodeToCodePage("张三", 936)), std::string::npos);
}

TEST(XmlDom, SelectsElementsAndAttributes) {
    TXmlDocument doc;
    ASSERT_TRUE(
        doc.LoadXml("<TfrmBaseGene Caption=\"x\"><Msgs><sExeVer Msg=\"版本\"/><sBBM/></Msgs>"
                    "<Deep><sExeVer Msg=\"second\"/></Deep></TfrmBaseGene>"));
    TXmlNode attr = doc.SelectSingleNode("//sExeVer/@Msg");
    // A node handle tests false when nothing matched, so this stops the test before the handle is
    // used.
    ASSERT_TRUE(attr);
    EXPECT_EQ(attr.NodeType(), TXmlNodeType::Attribute);
    EXPECT_EQ(attr.Name(), "Msg");
    EXPECT_EQ(attr.Text(), "版本");  // the first in document order
    EXPECT_EQ(attr.ParentNode().Name(), "sExeVer");
    // The element sBBM exists but has no Msg, so the attribute step finds nothing. A path without
    // a match gives an empty handle, not an exception.
    EXPECT_FALSE(doc.SelectSingleNode("//sBBM/@Msg"));
    EXPECT_FALSE(doc.SelectSingleNode("//Missing"));
    EXPECT_EQ(doc.SelectNodes("//sExeVer").size(), 2u);

    // From a node, relative and absolute paths.
    TXmlNode deep = doc.SelectSingleNode("//Deep");
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep.SelectSingleNode("sExeVer/@Msg").Text(), "second");
    // A path starting with // searches from the document even when called on a node, so it finds
    // the entry under Msgs and not the one below Deep.
    EXPECT_EQ(deep.SelectSingleNode("//sExeVer/@Msg").Text(), "版本");

    // Two kinds of bad expression throw: one with broken syntax, and a valid one whose value is a
    // number instead of a set of nodes.
    EXPECT_THROW(doc.SelectNodes("//[broken"), EXmlError);
    EXPECT_THROW(doc.SelectNodes("count(//sExeVer)"), EXmlError);
}

// Builds a tree by hand, serialises it and parses the result again. R1 gets its attributes before
// it is appended and R3 afterwards; both must appear, because a handle refers to the node in the
// tree and not to a copy.
TEST(XmlDom, BuildsAndSerialisesInTheDeclaredEncoding) {
    TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml("<?xml version=\"1.0\" encoding=\"GB2312\"?><Root/>"));
    TXmlNode root = doc.DocumentElement();
    TXmlNode r1 = doc.CreateElement("R1");
    r1.SetAttribute("ID", "A01");
    r1.SetAttribute("Name", "张三");
    r1.SetAttribute("Msg", "YNN");
    root.AppendChild(r1);
    TXmlNode r3 = root.AppendChild(doc.CreateElement("R3"));
    r3.SetAttribute("Name", "朱镕基 & <Co>");  // outside GB2312 and markup characters

    const std::string bytes = doc.Xml();
    // rfind with position 0 can match only at the start, so this reads as "begins with".
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"GB2312\"?>", 0), 0u) << bytes;
    EXPECT_NE(bytes.find(EncodeToCodePage("<R1 ID=\"A01\" Name=\"张三\" Msg=\"YNN\"/>", 936)),
              std::string::npos)
        << bytes;
    // A node's Xml() is compared with a UTF-8 literal and has no declaration, unlike the
    // document's Xml(), which follows the declared encoding.
    EXPECT_EQ(
        root.Xml(),
        "<Root><R1 ID=\"A01\" Name=\"张三\" Msg=\"YNN\"/><R3 Name=\"朱镕基 &amp; &lt;Co&gt;\"/></Root>");

    TXmlDocument again;
    ASSERT_TRUE(again.LoadXml(bytes)) << again.ParseError().Text();
    EXPECT_EQ(again.Encoding(), "GB2312");
    EXPECT_EQ(again.DocumentElement().ChildNodes().size(), 2u);
    EXPECT_EQ(again.SelectSingleNode("//R1/@Name").Text(), "张三");
    EXPECT_EQ(again.SelectSingleNode("//R3").GetAttribute("Name"), "朱镕基 & <Co>");
    const std::string text = again.XmlText();
    // XmlText() returns UTF-8, so its declaration must say UTF-8 although the document was
    // declared as GB2312.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    EXPECT_NE(text.find("张三"), std::string::npos);
}

TEST(XmlDom, EditsNodes) {
    TXmlDocument doc;
    EXPECT_FALSE(doc.DocumentElement());
    TXmlNode root = doc.AppendChild(doc.CreateElement("Root"));
    EXPECT_EQ(doc.DocumentElement(), root);
    // A document takes one root element; appending a second one throws.
    EXPECT_THROW(doc.AppendChild(doc.CreateElement("Second")), EXmlError);

    TXmlNode a = root.AppendChild(doc.CreateElement("a"));
    // SetText takes characters, not markup. The five characters "&amp;" therefore stay five
    // characters in Text() and are written as "&amp;amp;".
    a.SetText("1 < 2 & &amp;");
    EXPECT_EQ(a.Text(), "1 < 2 & &amp;");
    EXPECT_EQ(a.Xml(), "<a>1 &lt; 2 &amp; &amp;amp;</a>");
    a.SetAttribute("x", "1");
    a.SetAttribute("y", "2");
    // Setting an existing attribute replaces its value in place: x becomes 3 and still comes
    // before y.
    a.SetAttribute("x", "3");
    EXPECT_EQ(a.Attributes(), (std::vector<std::pair<std::string, std::string>>{{"x", "3"}, {"y", "2"}}));
    TXmlNode y = a.AttributeNodes()[1];
    EXPECT_TRUE(a.RemoveAttribute("y"));
    EXPECT_FALSE(a.RemoveAttribute("y"));
    EXPECT_FALSE(a.HasAttribute("y"));
    EXPECT_EQ(y.Text(), "2");  // a removed attribute stays readable

    // Moving a node, and the guard against cycles.
    TXmlNode b = root.AppendChild(doc.CreateElement("b"));
    // Appending a node that already has a parent moves it, so root keeps b as its single child
    // element.
    b.AppendChild(a);
    EXPECT_EQ(root.ChildElements().size(), 1u);
    EXPECT_EQ(a.ParentNode(), b);
    // At this point a lies inside b, so putting b below a would close a loop. A node cannot be its
    // own child either.
    EXPECT_THROW(a.AppendChild(b), EXmlError);
    EXPECT_THROW(a.AppendChild(a), EXmlError);
    // The removed node has no parent but stays usable through the returned handle, which is
    // appended again below with its attribute and text intact.
    TXmlNode removed = b.RemoveChild(a);
    EXPECT_FALSE(removed.ParentNode());
    root.AppendChild(removed);
    EXPECT_EQ(root.Xml(), "<Root><b/><a x=\"3\">1 &lt; 2 &amp; &amp;amp;</a></Root>");

    TXmlDocument other;
    // A node can be appended only within the document that created it.
    EXPECT_THROW(root.AppendChild(other.CreateElement("c")), EXmlError);
    // An XML name may not contain a blank or begin with a digit; both are refused when the name is
    // given, not when the tree is written.
    EXPECT_THROW(doc.CreateElement("bad name"), EXmlError);
    EXPECT_THROW(a.SetAttribute("1x", "v"), EXmlError);
}

TEST(XmlDom, BlankTextIsDroppedUnlessPreserved) {
    const std::string text = "<Root>\n  <R1 ID=\"a\"/>\n  <R2 ID=\"b\"/>\n</Root>";
    TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(text));
    EXPECT_EQ(doc.DocumentElement().ChildNodes().size(), 2u);
    TXmlDocument keep;
    keep.SetPreserveWhiteSpace(true);
    ASSERT_TRUE(keep.LoadXml(text));
    // The five are blank text, R1, blank text, R2 and blank text. The default load above drops the
    // three blank ones.
    EXPECT_EQ(keep.DocumentElement().ChildNodes().size(), 5u);
}

TEST(XmlDom, MalformedTextReportsWhy) {
    struct TCase {
        const char* Text;
        int Line;  // 0: any
    } cases[] = {
        {"<a>\n<b>\n</a>", 3},
        {"", 0},
        {"N", 1},
        {"<a x=\"1\" x=\"2\"/>", 1},
        {"<a>&undeclared;</a>", 1},
        {"<?xml version=\"1.0\" encoding=\"NoSuchCharset\"?><a/>", 0},
        {"<?xml version=\"1.0\" encoding=\"GB2312\"?><a>\xFF\xFF</a>", 0},  // bytes that are no GBK
    };
    for (const TCase& c : cases) {
        TXmlDocument doc;
        // Loading a good document first makes the last check of the loop meaningful: a failed load
        // must clear the tree, not leave the old one.
        ASSERT_TRUE(doc.LoadXml("<ok/>"));
        EXPECT_FALSE(doc.LoadXml(c.Text)) << c.Text;
        EXPECT_NE(doc.ParseError().ErrorCode, 0) << c.Text;
        EXPECT_FALSE(doc.ParseError().Reason.empty()) << c.Text;
        if (c.Line) {
            EXPECT_EQ(doc.ParseError().Line, c.Line) << c.Text << ": " << doc.ParseError().Text();
        }
        EXPECT_FALSE(doc.DocumentElement()) << c.Text;  // nothing of the earlier document is left
    }
    TXmlDocument doc;
    EXPECT_FALSE(doc.Load("/nonexistent/TfrmBaseGene.Lng"));
    EXPECT_NE(doc.ParseError().Reason.find("TfrmBaseGene.Lng"), std::string::npos);
}

// Entities declared inside the document are replaced in text and in attribute values, and one
// entity may use another or contain markup: sig brings in a whole element b that itself uses nbsp.
TEST(XmlDom, InternalEntitiesExpand) {
    TXmlDocument doc;
    ASSERT_TRUE(
        doc.LoadXml("<!DOCTYPE x [<!ENTITY nbsp \"&#160;\"><!ENTITY sig \"<b>Bank &nbsp;</b>\">]>"
                    "<x a=\"b&nbsp;c\">1&nbsp;2&sig;</x>"))
        << doc.ParseError().Text();
    TXmlNode x = doc.DocumentElement();
    EXPECT_EQ(x.GetAttribute("a"), "b\u00A0c");
    EXPECT_EQ(x.Text(), "1\u00A02Bank \u00A0");
    ASSERT_TRUE(doc.SelectSingleNode("//b"));
    // The expanded nbsp is merged with its neighbours: the first text node holds all three
    // characters before b.
    EXPECT_EQ(doc.SelectSingleNode("//x/text()").Text(), "1\u00A02");

    // An entity whose replacement is an escaped reference to itself keeps the characters literally.
    TXmlDocument sc;
    // The declared value is "&amp;stdd;". When the reference is expanded, &amp; turns into a plain
    // ampersand and the result is not scanned again, so the text holds "&stdd;" and there is no
    // endless recursion.
    ASSERT_TRUE(
        sc.LoadXml("<?xml version=\"1.0\" encoding=\"GB2312\"?><!DOCTYPE SC[<!ENTITY stdd \"&amp;stdd;\">]>"
                   "<Root a=\"&stdd;\">x&stdd;y</Root>"))
        << sc.ParseError().Text();
    EXPECT_EQ(sc.DocumentElement().Text(), "x&stdd;y");
    EXPECT_EQ(sc.DocumentElement().GetAttribute("a"), "&stdd;");
}

TEST(XmlDom, ExternalEntitiesAreNeverRead) {
    const std::string secret = "TOP-SECRET-CONTENT";
    TTempFile text("kvt_xxe_text", secret);
    TTempFile dtd("kvt_xxe_dtd", "<!ENTITY leak \"" + secret + "\">");
    const std::string textUrl = "file://" + text.Path.string();
    const std::string dtdUrl = "file://" + dtd.Path.string();
    // Four ways to name an outside file: an entity with a file URL, an entity with a bare path, a
    // parameter entity that pulls in declarations, and an external DTD.
    const std::string documents[] = {
        "<!DOCTYPE r [<!ENTITY xxe SYSTEM \"" + textUrl + "\">]><r a=\"1\">&xxe;</r>",
        "<!DOCTYPE r [<!ENTITY xxe SYSTEM \"" + text.Path.string() + "\">]><r>&xxe;</r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + dtdUrl + "\"> %p;]><r>&leak;</r>",
        "<!DOCTYPE r SYSTEM \"" + dtdUrl + "\"><r>&leak;</r>",
    };
    // Either outcome is accepted, a load that leaves the reference without text or a refusal. The
    // file's content may appear neither in the tree nor in the error message.
    for (const std::string& d : documents) {
        TXmlDocument doc;
        if (doc.LoadXml(d)) {
            EXPECT_EQ(doc.DocumentElement().Text().find(secret), std::string::npos) << d;
            EXPECT_EQ(doc.Xml().find(secret), std::string::npos) << d;
            EXPECT_EQ(doc.SelectNodes("//r/text()").size(), 0u) << d;
        } else {
            EXPECT_EQ(doc.ParseError().Reason.find(secret), std::string::npos) << d;
        }
    }
}

TEST(XmlDom, EntityExpansionIsBounded) {
    std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    // Each level refers ten times to the one before, so lol9 stands for 10^9 copies of "lol",
    // three billion characters, from a very short document. Level 1 refers to the unnumbered lol.
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            laughs += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
        laughs += "\">";
    }
    laughs += "]><lolz>&lol9;</lolz>";
    TXmlDocument doc;
    EXPECT_FALSE(doc.LoadXml(laughs));
    EXPECT_FALSE(doc.ParseError().Reason.empty());

    // Many references to one big entity: small text, too much expanded text.
    auto repeated = [](int entitySize, int references) {
        std::string d = "<!DOCTYPE r [<!ENTITY big \"" +
                        std::string(static_cast<std::size_t>(entitySize), 'x') + "\">]><r>";
        for (int i = 0; i < references; ++i) d += "&big;";
        return d + "</r>";
    };
    // 100 references to 20000 characters make 2000000, above the limit of 1000000 that the message
    // names, although the document itself has only about 20500 characters.
    EXPECT_FALSE(doc.LoadXml(repeated(20000, 100)));
    EXPECT_NE(doc.ParseError().Reason.find("1000000"), std::string::npos) << doc.ParseError().Text();
    // 100 times 100 gives 10000 characters, which is within the limit. The same object also has to
    // work again after two failed loads.
    ASSERT_TRUE(doc.LoadXml(repeated(100, 100))) << doc.ParseError().Text();
    EXPECT_EQ(doc.DocumentElement().Text().size(), 10000u);
}

// The document has 507 bytes, so a limit of 100 refuses it both from memory and from a file. With
// the default limit restored, the same file loads.
TEST(XmlDom, DocumentsBeyondTheSizeLimitAreRefused) {
    const std::string big = "<r>" + std::string(500, 'x') + "</r>";
    TXmlDocument doc;
    doc.SetMaxSize(100);
    EXPECT_FALSE(doc.LoadXml(big));
    EXPECT_NE(doc.ParseError().Reason.find("limit"), std::string::npos);
    TTempFile file("kvt_big_xml", big);
    EXPECT_FALSE(doc.Load(file.Path.string()));
    EXPECT_NE(doc.ParseError().Reason.find("limit"), std::string::npos);
    doc.SetMaxSize(TXmlDocument::DefaultMaxSize);
    ASSERT_TRUE(doc.Load(file.Path.string())) << doc.ParseError().Text();
    EXPECT_EQ(doc.DocumentElement().Text().size(), 500u);
}

TEST(XmlDom, SavesAndLoadsFiles) {
    TXmlDocument doc;
    ASSERT_TRUE(
        doc.LoadXmlUtf8("<?xml version=\"1.0\" encoding=\"GB2312\"?><TfrmNotify Caption=\"被通知人\"/>"));
    const fs::path path = fs::temp_directory_path() / ("kvt_saved_" + std::to_string(::getpid()) + ".Lng");
    ASSERT_TRUE(doc.Save(path.string()));
    TXmlDocument loaded;
    ASSERT_TRUE(loaded.Load(path.string())) << loaded.ParseError().Text();
    EXPECT_EQ(loaded.SelectSingleNode("/*/@Caption").Text(), "被通知人");
    fs::remove(path);
}

}  // namespace
}  // namespace kvt
