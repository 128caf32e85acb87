#ifndef FACETFILE_FACETFILE_H
#define FACETFILE_FACETFILE_H
/* FacetFile: the SRF record files and every SRF_ function. Start with
 * SrfFile.h (framing, calling order, results); one header per record family. */

#include <FacetFile/SrfFile.h>
#include <FacetFile/SrfMeshRecords.h>
#include <FacetFile/SrfCanonicalRecords.h>
#include <FacetFile/SrfNurbsRecords.h>
#include <FacetFile/SrfNameRecords.h>

#endif
