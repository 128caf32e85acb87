// The reader, which converts features run by run as the layer library reads
// them and the curves of a run together, against the reading it replaced,
// kept here as the reference: the whole file read into a data set first,
// then every geometry through a converter of its own.
#include <Basics/FileUtility.h>
#include <GeoFrame/SpatialReferenceSystem.h>
#include <LayerPort/Reader.h>
#include <LayerPort/Workspace.h>
#include <LayerStore/GeoParameters.h>
#include <LayerStore/VecCurve.h>
#include <LayerStore/VecGeometryCollection.h>
#include <LayerStore/VecPoint.h>
#include <LayerStore/VecShape.h>
#include <LayerStore/VectorInterface.h>
#include <ShapeBridge/ShapeBridge.h>

#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace LS = QRN::LayerStore;
using LayerPort::Entity;
using LayerPort::Point3d;
using QRN::GeoFrame::SpatialReferenceSystem;

// The replaced reading of one file into entities (Part of the reader as it
// stood): points moved in 3D, curves and shapes through a converter each.
struct ReferenceReader {
    // The system the entities are wanted in, given at construction; discarded then counts over the
    // whole read.
    SpatialReferenceSystem working;
    int discarded = 0;

    // Replaces a NaN or infinite height by 0, so a geometry without a usable height still converts
    // and compares equal bit by bit.
    static double heightOrZero(double h) { return std::isfinite(h) ? h : 0.0; }

    static void append(const std::vector<QRNReal3D>& in, std::vector<Point3d>& out)
    {
        for (const QRNReal3D& p : in)
            out.push_back(Point3d{p.x, p.y, p.z});
    }

    // false: the geometry is discarded.
    bool points(const SpatialReferenceSystem& system, const LS::VecGeometry& g, std::vector<Point3d>& out) const
    {
        // Whatever the converter or the transformation throws turns into false, so one geometry
        // that cannot be projected costs itself and not the rest of the file.
        try {
            // Built anew for each geometry, which is what makes this the reference: no state is
            // carried over from the geometry before.
            const QRN::ShapeBridge::ShapeBridge bridge(working, system, 0.01);
            if (const LS::VecPoint* p = g.toPoint()) {
                // The triple is transformed in place, so the height goes through the
                // transformation together with x and y.
                std::vector<double> list{p->point.coord(0), p->point.coord(1), heightOrZero(p->height)};
                system.transformPointsTo(working, list);
                out.push_back(Point3d{list[0], list[1], list[2]});
            } else if (const LS::VecCurve* c = g.toCurve()) {
                // A curve with a 3D line is sampled along that line and keeps its varying heights;
                // otherwise the flat curve is sampled at one height for all its points. Shapes
                // choose between surface and flat shape in the same way.
                const auto* c3 = dynamic_cast<const LS::VecCurve3D*>(c);
                append(c3 && c3->line ? bridge.getCurvePoints(c3->line.get())
                                      : bridge.getCurvePoints(c->curve, heightOrZero(c->height)),
                       out);
            } else if (const LS::VecShape* s = g.toShape()) {
                const auto* surface = dynamic_cast<const LS::VecSurface*>(s);
                const auto loops = surface && surface->surface ? bridge.getShapePoints(surface->surface.get())
                                                               : bridge.getShapePoints(s->shape, heightOrZero(s->height));
                // No loops means no outline, and the geometry counts as discarded.
                if (loops.empty())
                    return false;
                // The first loop is taken as the outline; further loops, the holes, are left out.
                append(loops.front(), out);
            }
            return true;
        } catch (...) {
            return false;
        }
    }

    // Adds one geometry to the entities of its feature. A null geometry adds nothing and is not
    // counted as discarded.
    void geometry(const LS::VecGeometry* g, std::vector<Entity>& list)
    {
        if (!g)
            return;
        // Members go into the same list one after another, which lets the points of a multi-point
        // join into one entity below and turns each part of a multi-line into its own.
        if (const LS::VecGeometryCollection* collection = g->toCollection()) {
            for (const auto& member : collection->members)
                geometry(member.get(), list);
            return;
        }
        // Requires that the geometry carries its system; both pointers are followed unchecked.
        const SpatialReferenceSystem& system = *g->srsAttribute->srs;
        const Entity::Type kind = g->toPoint() ? Entity::Point : g->toCurve() ? Entity::Line : Entity::Area;
        std::vector<Point3d> out;
        if (!points(system, *g, out)) {
            ++discarded;
            return;
        }
        // A conversion that succeeds without points leaves no entity and does not raise the count.
        if (out.empty())
            return;
        // A point joins the entity before it when that is a point as well; everything else opens a
        // new one. Point, point, line, point gives three entities: two points, the line, one
        // point.
        if (list.empty() || kind != Entity::Point || list.back().type != Entity::Point) {
            list.emplace_back();
            list.back().type = kind;
        }
        list.back().points.insert(list.back().points.end(), out.begin(), out.end());
    }

    std::vector<Entity> read(const std::wstring& path)
    {
        // The store is set to the working system before the file is opened.
        LS::initLayerStore(working);
        std::unique_ptr<LS::VectorInterface> data(LS::VectorInterface::openFile(path));
        std::vector<Entity> all;
        // Layers in order, then features in order: the test compares entities by position and
        // relies on this sequence.
        for (int i = 0; i < data->getLayerCount(); ++i)
            for (const auto& feature : data->getFeatureManager(i).getFeatures()) {
                // A list for each feature, so points of neighbouring features stay apart. A
                // feature without geometry leaves it empty and adds nothing to the result.
                std::vector<Entity> list;
                geometry(feature->geometry.get(), list);
                for (Entity& e : list) {
                    // Every entity of a feature gets a full copy of its fields, decoded from
                    // UTF-8.
                    for (const auto& value : feature->attribute->values)
                        e.attributes[value.first] = QRN::FileUtility::utf8_decode(value.second);
                    all.push_back(e);
                }
            }
        return all;
    }
};

// 700 features in UTM 32N: 3D and flat lines, two-part lines, points, one
// line off the projection (discarded) and one feature without geometry.
void writeFixture(const std::string& path)
{
    // Drivers have to be registered before the lookup by name below can find GeoJSON.
    GDALAllRegister();
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(srs, 32632);
    GDALDatasetH dataset = GDALCreate(GDALGetDriverByName("GeoJSON"), path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    OGRLayerH layer = GDALDatasetCreateLayer(dataset, "mixed", srs, wkbUnknown, nullptr);
    OGRFieldDefnH field = OGR_Fld_Create("name", OFTString);
    OGR_L_CreateField(layer, field, TRUE);
    // The layer has taken its own copy of the field definition, so this one is released here.
    OGR_Fld_Destroy(field);
    // Seven kinds in turn, 100 features each. Kinds 0 to 2 give 300 lines, kind 3 gives 200 parts,
    // kind 4 gives 100 points, kind 5 gives 99 flat lines and the one off the projection; kind 6
    // matches no branch and stays without geometry.
    for (int i = 0; i < 700; ++i) {
        OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
        OGR_F_SetFieldString(feature, 0, ("f\xc3\xa9" + std::to_string(i)).c_str());
        // Spreads the features over a grid 37 wide: i = 40 lands in column 3 of row 1, at x =
        // 500039, y = 5000017.
        const double x = 500000.0 + (i % 37) * 13.0, y = 5000000.0 + (i / 37) * 17.0;
        OGRGeometryH g = nullptr;
        const int kind = i % 7;
        if (kind == 0 || kind == 1 || kind == 2) {
            g = OGR_G_CreateGeometry(wkbLineString25D);
            OGR_G_AddPoint(g, x, y, 1.0);
            // Kind 1 is a 3D line at one constant height, while kinds 0 and 2 climb from 1 to 2,
            // so level and sloping 3D curves alternate within a run.
            OGR_G_AddPoint(g, x + 3.0 + 0.1 * kind, y + 4.0, kind == 1 ? 1.0 : 1.5);
            OGR_G_AddPoint(g, x + 6.0, y + 1.0 + 0.01 * i, kind == 1 ? 1.0 : 2.0);
        } else if (kind == 3) {
            g = OGR_G_CreateGeometry(wkbMultiLineString25D);
            for (int part = 0; part < 2; ++part) {
                OGRGeometryH line = OGR_G_CreateGeometry(wkbLineString25D);
                OGR_G_AddPoint(line, x + part, y, 2.0);
                OGR_G_AddPoint(line, x + part + 5.0, y + 2.0, 2.5 + part);
                // The multi-line takes ownership of the part, so it must not be destroyed here.
                OGR_G_AddGeometryDirectly(g, line);
            }
        } else if (kind == 4) {
            g = OGR_G_CreateGeometry(wkbPoint25D);
            OGR_G_SetPoint(g, 0, x, y, 3.0);
        } else if (kind == 5 && i == 5) {
            g = OGR_G_CreateGeometry(wkbLineString25D);
            OGR_G_AddPoint(g, 5e7, y, 0.0);
            OGR_G_AddPoint(g, 5e7 + 10.0, y, 1.0);
        } else if (kind == 5) {
            g = OGR_G_CreateGeometry(wkbLineString);
            OGR_G_AddPoint_2D(g, x, y);
            OGR_G_AddPoint_2D(g, x + 20.0, y + 30.0);
        }
        // The feature takes ownership of the geometry and frees it when it is destroyed below.
        if (g)
            OGR_F_SetGeometryDirectly(feature, g);
        OGR_L_CreateFeature(layer, feature);
        OGR_F_Destroy(feature);
    }
    // Closing flushes the file, which has to happen before either reader opens it. The system is
    // released after the dataset that used it.
    GDALClose(dataset);
    OSRDestroySpatialReference(srs);
}

// Stricter than ==: 0.0 and -0.0 differ here, and a NaN does not equal even itself.
bool sameBits(double a, double b) { return std::signbit(a) == std::signbit(b) && a == b; }

TEST(LayerPortReaderRuns, EntitiesAsReadOneGeometryAtATime)
{
    ASSERT_EQ(LayerPort::initialize(L"/tmp", L"/tmp", L"/tmp", L""), LayerPort::Success);
    TestSupport::TempFolder folder;
    const std::string path = folder.path() + "/mixed.geojson";
    writeFixture(path);
    const std::wstring wide(path.begin(), path.end());

    // One geographic target and one projected in the zone next to the file's, so the points really
    // are transformed in both rounds.
    for (int epsg : {4326, 32633}) {
        SCOPED_TRACE(epsg);
        ReferenceReader reference{SpatialReferenceSystem::FromEPSG(epsg)};
        const std::vector<Entity> want = reference.read(wide);
        LayerPort::Workspace workspace;
        int discarded = -1;
        ASSERT_EQ(LayerPort::Reader::readFile(wide, workspace, epsg, &discarded), LayerPort::Success);
        EXPECT_EQ(discarded, reference.discarded);
        // The fixed count beside the reference's keeps the two readings from agreeing on the wrong
        // number of losses.
        EXPECT_EQ(discarded, 1);
        const std::vector<Entity*> got = workspace.getEntities();
        // Fatal checks on counts and types come before the indexing that depends on them.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i]->type, want[i].type) << i;
            EXPECT_EQ(got[i]->attributes, want[i].attributes) << i;
            ASSERT_EQ(got[i]->points.size(), want[i].points.size()) << i;
            for (std::size_t k = 0; k < want[i].points.size(); ++k) {
                const Point3d& a = got[i]->points[k];
                const Point3d& b = want[i].points[k];
                // Exact equality, with no tolerance: converting curves together must not change a
                // single result, not even in the last digit.
                EXPECT_TRUE(sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z)) << i << " " << k;
            }
        }
    }
}

}  // namespace
