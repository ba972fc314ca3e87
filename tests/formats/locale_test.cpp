// No text that the library reads or writes may follow the host's locale.
#include <clocale>
#include <cstdlib>

#include "formats/text/lexer.hpp"
#include "support/geometry.hpp"
#include "support/gml.hpp"
#include "support/output.hpp"
#include "vxgeo/pointlist.h"
#include "vxgeo/transfer.h"

namespace {

// Runs each test under a German locale, where the C library's own number functions read and print
// a decimal comma. The expected texts all keep the point.
class DecimalComma : public testing::Test {
protected:
    // A missing locale skips the test, but counts as a failure when LOCPATH is set.
    void SetUp() override {
        // Linux and Windows name it differently.
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "German_Germany")) {
            ASSERT_EQ(std::getenv("LOCPATH"), nullptr) << "LOCPATH is set, but holds no de_DE.UTF-8";
            GTEST_SKIP() << "de_DE.UTF-8 is not installed; the test build makes it where localedef can";
        }
        // A locale without the comma would let the tests pass without testing anything.
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }

    // The locale belongs to the whole process, so it must not outlast the test.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// Copies the text before its temporary owner releases it; text must not be null.
std::string taken(char* text) { return owned<char>(text).get(); }

void expect_within(const std::string& text, const char* part) {
    EXPECT_NE(text.find(part), std::string::npos) << "no " << part << " in\n" << text;
}

TEST_F(DecimalComma, TextLanguage) {
    owned_geometry circle = geometry_from("Circle(1.5, 2, 2.5e-1)");
    EXPECT_EQ(taken(vxgeo_toutput_geometry(circle.get())), "Circle(Point(1.5 2),0.25)");
    expect_within(taken(vxgeo_output_geometry(circle.get())), "ST_Point(1.500000000000,2.000000000000),0.25)");
    // The lower left x is 1.5 - 0.25 = 1.25.
    expect_within(captured_output([&] { vxgeo_dump_geometry(circle.get()); }), "Envelope(ll(1.250000000000, ");

    vxgeo_lex_state lex;
    vxgeo_lex_init("1.50", &lex);
    vxgeo_lex(&lex);
    // Shows the source text and the value printed anew, so both reading and printing are covered.
    EXPECT_STREQ(vxgeo_lex_token(&lex), "Number (1.50, 1.5)");
}

TEST_F(DecimalComma, PointLists) {
    owned_geometry line;
    // Here the comma separates coordinates: a decimal comma would turn 1.5 into two of them.
    ASSERT_TRUE(vxgeo_kt2path_parse("(1.5,2,3,-0.25)", line.get()));
    EXPECT_EQ(taken(vxgeo_kt2path_output(line.get())), "(1.5,2,3,-0.25)");
}

TEST_F(DecimalComma, Gml) {
    owned_geometry point;
    ASSERT_EQ(element_chain("<coordinates>1.5,2.5e20,0.25</coordinates></Point>").read_into(point), GX_XML_READ);
    expect_within(gml_of(point), ">1.500000000000,2.5e+20,0.250000000000<");
}

TEST_F(DecimalComma, ListingOfATransferRecord) {
    void* record = nullptr;
    uint32_t size = 0, csid = 0;
    ASSERT_TRUE(mxtran_cast_from_geometry(geometry_from("Point(1.5 2)").get(), &record, &size, &csid));
    // The geometry was a temporary and is gone by now, so the record must stand on its own.
    expect_within(captured_output([&] { mxtran_dump_bulk(record, size); }), "point=(1.5000000000, 2.0000000000)");
    gx_free(record);
}

}  // namespace
