#!/usr/bin/env python3
"""Writes the EPSG tables gcs.csv and pcs.csv in GDAL's former layout from
PROJ's proj.db (GDAL no longer ships them).

gcs.csv: COORD_REF_SYS_CODE, COORD_REF_SYS_NAME, DATUM_CODE, DATUM_NAME,
GREENWICH_DATUM, UOM_CODE, ELLIPSOID_CODE, PRIME_MERIDIAN_CODE, SHOW_CRS,
DEPRECATED, COORD_SYS_CODE, COORD_OP_METHOD_CODE, DX, DY, DZ, RX, RY, RZ, DS.
pcs.csv: COORD_REF_SYS_CODE, COORD_REF_SYS_NAME, UOM_CODE,
SOURCE_GEOGCRS_CODE, COORD_OP_CODE, COORD_OP_METHOD_CODE, SHOW_CRS,
DEPRECATED, COORD_SYS_CODE, then PARAMETER_CODE_n, PARAMETER_VALUE_n,
PARAMETER_UOM_n for n = 1..7.

Usage: make_epsg_tables.py <proj.db> <output folder>
"""
import csv
import os
import sqlite3
import sys

GCS_HEADER = ["COORD_REF_SYS_CODE", "COORD_REF_SYS_NAME", "DATUM_CODE", "DATUM_NAME", "GREENWICH_DATUM",
              "UOM_CODE", "ELLIPSOID_CODE", "PRIME_MERIDIAN_CODE", "SHOW_CRS", "DEPRECATED", "COORD_SYS_CODE",
              "COORD_OP_METHOD_CODE", "DX", "DY", "DZ", "RX", "RY", "RZ", "DS"]
PCS_HEADER = ["COORD_REF_SYS_CODE", "COORD_REF_SYS_NAME", "UOM_CODE", "SOURCE_GEOGCRS_CODE", "COORD_OP_CODE",
              "COORD_OP_METHOD_CODE", "SHOW_CRS", "DEPRECATED", "COORD_SYS_CODE"]
for n in range(1, 8):
    PCS_HEADER += ["PARAMETER_CODE_%d" % n, "PARAMETER_VALUE_%d" % n, "PARAMETER_UOM_%d" % n]

GCS_QUERY = """
SELECT c.code, c.name, c.datum_code, d.name, c.datum_code,
       (SELECT a.uom_code FROM axis a WHERE a.coordinate_system_auth_name = c.coordinate_system_auth_name
          AND a.coordinate_system_code = c.coordinate_system_code ORDER BY a.coordinate_system_order LIMIT 1),
       d.ellipsoid_code, d.prime_meridian_code, 1, c.deprecated, c.coordinate_system_code
FROM geodetic_crs c
LEFT JOIN geodetic_datum d ON d.auth_name = c.datum_auth_name AND d.code = c.datum_code
WHERE c.auth_name = 'EPSG' AND c.type = 'geographic 2D'
ORDER BY CAST(c.code AS INTEGER)
"""

PCS_QUERY = """
SELECT p.code, p.name,
       (SELECT a.uom_code FROM axis a WHERE a.coordinate_system_auth_name = p.coordinate_system_auth_name
          AND a.coordinate_system_code = p.coordinate_system_code ORDER BY a.coordinate_system_order LIMIT 1),
       p.geodetic_crs_code, p.conversion_code, t.method_code, 1, p.deprecated, p.coordinate_system_code,
       t.param1_code, t.param1_value, t.param1_uom_code, t.param2_code, t.param2_value, t.param2_uom_code,
       t.param3_code, t.param3_value, t.param3_uom_code, t.param4_code, t.param4_value, t.param4_uom_code,
       t.param5_code, t.param5_value, t.param5_uom_code, t.param6_code, t.param6_value, t.param6_uom_code,
       t.param7_code, t.param7_value, t.param7_uom_code
FROM projected_crs p
LEFT JOIN conversion_table t ON t.auth_name = p.conversion_auth_name AND t.code = p.conversion_code
WHERE p.auth_name = 'EPSG'
ORDER BY CAST(p.code AS INTEGER)
"""


def cell(value):
    if value is None:
        return ""
    if isinstance(value, float):
        return repr(value).rstrip("0").rstrip(".") if value != int(value) else str(int(value))
    return str(value)


def write(path, header, rows, pad):
    temporary = path + ".part"
    with open(temporary, "w", newline="", encoding="utf-8") as out:
        writer = csv.writer(out, lineterminator="\n", quoting=csv.QUOTE_MINIMAL)
        writer.writerow(header)
        for row in rows:
            values = [cell(v) for v in row] + [""] * pad
            writer.writerow(values)
    os.replace(temporary, path)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    database, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    connection = sqlite3.connect("file:%s?mode=ro" % database, uri=True)
    try:
        gcs = connection.execute(GCS_QUERY).fetchall()
        pcs = connection.execute(PCS_QUERY).fetchall()
    finally:
        connection.close()
    if not gcs or not pcs:
        sys.exit("no EPSG systems found in " + database)
    # The method code and the seven shift values are not in proj.db's CRS rows.
    write(os.path.join(folder, "gcs.csv"), GCS_HEADER, gcs, 8)
    write(os.path.join(folder, "pcs.csv"), PCS_HEADER, pcs, 0)


if __name__ == "__main__":
    main()
