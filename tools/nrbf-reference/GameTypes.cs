// The record's classes as the game declares them, made at run time in an assembly named
// "Mirabloc.Game" of whichever version a record names, so that the formatter writes and
// resolves exactly that library name without a build per version:
//
//   public class ProgressManager {
//       [Serializable] public class DataSave { int version; ... float adsShowK; }
//       [Serializable] public class BlockData { int posX; int posY; }
//   }
//
// The fields' names, types and order are the stored member order.
using System;
using System.Collections.Generic;
using System.Reflection;
using System.Reflection.Emit;

namespace NrbfReference
{
    sealed class GameTypes
    {
        public const string AssemblyName = "Mirabloc.Game";
        public const string DefaultVersion = "0.0.0.0";

        // DataSave's members in declaration order, each with its kind: "int", "bool", "float",
        // "ints" (a List<int>) or "blocks" (a List<BlockData>).
        public static readonly string[][] DataSaveFields =
        {
            new[] { "version", "int" }, new[] { "countLaunch", "int" }, new[] { "boost1", "int" },
            new[] { "boost2", "int" }, new[] { "bestScore", "int" }, new[] { "score", "int" },
            new[] { "lastScore", "int" }, new[] { "isContinueGame", "bool" }, new[] { "idFigures", "ints" },
            new[] { "lastPastNumFigures", "int" }, new[] { "isBackMoveNow", "bool" },
            new[] { "isCanContinueScreen", "bool" }, new[] { "blocksCurrent", "blocks" },
            new[] { "blocksPrevious", "blocks" }, new[] { "adsShowK", "float" },
        };

        public readonly Assembly Assembly;
        public readonly Type DataSave, BlockData, BlockList;

        static readonly Dictionary<string, GameTypes> made = new Dictionary<string, GameTypes>();

        GameTypes(string version)
        {
            var name = new AssemblyName(AssemblyName) { Version = new Version(version), CultureInfo = System.Globalization.CultureInfo.InvariantCulture };
            name.SetPublicKeyToken(new byte[0]);
            AssemblyBuilder asm = AppDomain.CurrentDomain.DefineDynamicAssembly(name, AssemblyBuilderAccess.Run);
            ModuleBuilder module = asm.DefineDynamicModule(AssemblyName);
            TypeBuilder manager = module.DefineType("ProgressManager", TypeAttributes.Public | TypeAttributes.Class);
            var serializable = new CustomAttributeBuilder(typeof(SerializableAttribute).GetConstructor(Type.EmptyTypes), new object[0]);

            TypeBuilder block = manager.DefineNestedType("BlockData", TypeAttributes.NestedPublic | TypeAttributes.Class);
            block.SetCustomAttribute(serializable);
            block.DefineField("posX", typeof(int), FieldAttributes.Public);
            block.DefineField("posY", typeof(int), FieldAttributes.Public);
            block.DefineDefaultConstructor(MethodAttributes.Public);

            TypeBuilder save = manager.DefineNestedType("DataSave", TypeAttributes.NestedPublic | TypeAttributes.Class);
            save.SetCustomAttribute(serializable);
            Type blockList = typeof(List<>).MakeGenericType(block);
            foreach (string[] f in DataSaveFields)
            {
                Type t = f[1] == "int" ? typeof(int) : f[1] == "bool" ? typeof(bool) : f[1] == "float" ? typeof(float)
                    : f[1] == "ints" ? typeof(List<int>) : blockList;
                save.DefineField(f[0], t, FieldAttributes.Public);
            }
            save.DefineDefaultConstructor(MethodAttributes.Public);

            manager.DefineDefaultConstructor(MethodAttributes.Public);
            manager.CreateType();
            BlockData = block.CreateType();
            DataSave = save.CreateType();
            BlockList = typeof(List<>).MakeGenericType(BlockData);
            Assembly = asm;
        }

        public static GameTypes Of(string version)
        {
            GameTypes t;
            if (!made.TryGetValue(version, out t)) made[version] = t = new GameTypes(version);
            return t;
        }

        // The formatter loads a record's library by name; a dynamic assembly is only found here.
        public static void ResolveOnDemand()
        {
            AppDomain.CurrentDomain.AssemblyResolve += (sender, args) =>
            {
                var wanted = new AssemblyName(args.Name);
                if (wanted.Name != AssemblyName || wanted.Version == null) return null;
                return Of(wanted.Version.ToString()).Assembly;
            };
        }
    }
}
