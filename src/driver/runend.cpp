// Placeholder so the library has a source until the driver lands.
namespace x2q {}
