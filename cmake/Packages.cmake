# tamboril_package(): compiles source folders into one package.
